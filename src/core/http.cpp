#include "core/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "core/ui.h"

namespace torineo {

namespace {

constexpr long MAX_REDIRECTS = 10;
constexpr curl_off_t REPAINT_EVERY_MICROSECONDS = 50'000;
constexpr const char* USER_AGENT =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36";

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmedAscii(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    return std::string(first, text.end());
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* target) {
    auto& headers = *static_cast<HttpHeaders*>(target);
    const std::string line(data, size * count);
    // A new status line starts the headers of the next response of a redirect chain.
    if (line.starts_with("HTTP/")) headers.clear();
    if (const auto colon = line.find(':'); colon != std::string::npos) {
        headers.emplace_back(lowerCase(trimmedAscii(line.substr(0, colon))), trimmedAscii(line.substr(colon + 1)));
    }
    return size * count;
}

// Lets the windows repaint while a request waits for the network.
int keepWindowsAlive(void* lastRepaint, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& last = *static_cast<std::chrono::steady_clock::time_point*>(lastRepaint);
    const auto now = std::chrono::steady_clock::now();
    if (uiInstalled() && now - last >= std::chrono::microseconds(REPAINT_EVERY_MICROSECONDS)) {
        last = now;
        ui().processEvents();
    }
    return 0;
}

void check(CURLcode code, const std::string& url) {
    if (code != CURLE_OK) throw HttpError(url + ": " + curl_easy_strerror(code), std::source_location::current());
}

}  // namespace

struct HttpClient::State {
    CURL* handle = nullptr;
    long connections = 0;
};

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    const std::string wanted = lowerCase(name);
    for (const auto& [key, value] : headers) {
        if (key == wanted) return value;
    }
    return std::nullopt;
}

HttpClient::HttpClient() : state_(std::make_unique<State>()) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    state_->handle = curl_easy_init();
    if (state_->handle == nullptr) raiseFailure("cannot create an HTTP handle");
}

HttpClient::~HttpClient() { curl_easy_cleanup(state_->handle); }

HttpResponse HttpClient::perform(const HttpRequest& request) {
    CURL* handle = state_->handle;
    // A reset keeps the open connections, so the next request to a host reuses them.
    curl_easy_reset(handle);
    HttpResponse response;
    std::chrono::steady_clock::time_point lastRepaint{};
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, USER_AGENT);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, HTTP_CONNECT_SECONDS);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallLimit.count()));
    if (request.timeout) curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout->count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, keepWindowsAlive);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &lastRepaint);

    if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty()) {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
    }

    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers) {
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    // Without this, curl asks the server to confirm larger bodies first.
    headerList = curl_slist_append(headerList, "Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList);

    const CURLcode result = curl_easy_perform(handle);
    curl_slist_free_all(headerList);
    long opened = 0;
    curl_easy_getinfo(handle, CURLINFO_NUM_CONNECTS, &opened);
    state_->connections += opened;
    check(result, request.url);

    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    char* finalUrl = nullptr;
    curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &finalUrl);
    response.finalUrl = finalUrl != nullptr ? finalUrl : request.url;
    return response;
}

HttpResponse HttpClient::get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return perform(request);
}

long HttpClient::connectionsOpened() const { return state_->connections; }

HttpClient& httpClient() {
    static HttpClient client;
    return client;
}

}  // namespace torineo
