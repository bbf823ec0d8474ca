/*
 * Runs HTTP requests through libcurl's multi interface on the thread that waits for them. Starting
 * a batch builds one Transfer per request and adds its easy handle to the client's shared multi
 * handle; the data then moves only while some wait is inside drive. That loop advances the
 * transfers of all the client's batches and finds each finished one through a pointer stored in
 * its handle, so transfers and their requests must keep their addresses. Taking an outcome
 * detaches the handle, then turns the result into a response or a stored exception.
 */
#include "core/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "core/ui.h"

namespace torineo {

namespace {

using std::chrono::steady_clock;

constexpr long MAX_REDIRECTS = 10;
constexpr long CACHED_CONNECTIONS = 16;
// Fewer, larger reads for big answers.
constexpr long RECEIVE_BUFFER_BYTES = 256 * 1024;
// Longest single sleep of the wait loop, so windows and the cancel watch get their turn even when
// no data arrives.
constexpr int WAIT_SLICE_MILLISECONDS = 50;
constexpr std::chrono::milliseconds REPAINT_EVERY{50};
constexpr const char* ALLOWED_SCHEMES = "http,https";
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

// One request on its way. Callbacks write here and never throw: an
// exception crossing libcurl would leave its handles in an unknown state.
struct Transfer {
    // A reference, so the request must outlive the transfer; libcurl also reads the request body
    // straight from it.
    const HttpRequest& request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    // libcurl keeps the address of this buffer, so a Transfer must stay in place while its handle
    // is in use.
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool outOfMemory = false;
    // Set once the outcome is settled, by success, failure or cancel. The waits go by this flag
    // alone.
    bool done = false;
    bool cancelled = false;
    CURLcode result = CURLE_OK;

    explicit Transfer(const HttpRequest& asked) : request(asked) {}
    ~Transfer() {
        // The handle goes before the header list it points to. Both calls accept null, so a
        // transfer that was never fully prepared is freed too.
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer; the flag set
// beforehand lets failureOf name the real reason.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) noexcept {
    auto& transfer = *static_cast<Transfer*>(target);
    const std::size_t bytes = size * count;
    // Compares the chunk with the room left, so no sum can overflow. With a limit of 100 and 90
    // bytes held, a chunk of 10 fits and one of 11 ends the request.
    if (bytes >
        transfer.request.maxBodyBytes - std::min(transfer.request.maxBodyBytes, transfer.response.body.size())) {
        transfer.tooLarge = true;
        return 0;
    }
    try {
        transfer.response.body.append(data, bytes);
        return bytes;
    } catch (...) {
        transfer.outOfMemory = true;
        return 0;
    }
}

// libcurl delivers one whole header line per call. Repeated headers stay separate entries in order
// of arrival.
std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* target) noexcept {
    auto& transfer = *static_cast<Transfer*>(target);
    const std::size_t bytes = size * count;
    try {
        HttpHeaders& headers = transfer.response.headers;
        const std::string line(data, bytes);
        // A new status line starts the headers of the next response of a redirect chain.
        if (line.starts_with("HTTP/")) headers.clear();
        // Splits at the first colon only, so a value that holds colons, such as a web address,
        // stays whole. Lines without one, such as the blank line ending the headers, add nothing.
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            headers.emplace_back(lowerCase(trimmedAscii(line.substr(0, colon))), trimmedAscii(line.substr(colon + 1)));
        }
        return bytes;
    } catch (...) {
        transfer.outOfMemory = true;
        return 0;
    }
}

void prepare(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
        throw HttpError(request.url + ": cannot create an HTTP handle", std::source_location::current());
    // Stored at once, so that the Transfer's destructor frees the handle if a later step throws.
    transfer.easy = handle;
    // Lets drive get back to this Transfer from the bare handle that libcurl reports as finished.
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, ALLOWED_SCHEMES);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_SCHEMES);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, USER_AGENT);
    // Keeps libcurl from using signals, which act on the whole process, for its time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, HTTP_CONNECT_SECONDS);
    // Together these two end a transfer that stays below one byte per second for the stall limit,
    // 30 seconds by default.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallLimit.count()));
    if (request.timeout) {
        // Zero would mean no limit at all.
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.timeout->count())));
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);

    if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. POSTFIELDS keeps only the pointer, so
        // the body must stay unchanged until the transfer ends.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method != "GET") {
        // CUSTOMREQUEST changes only the verb. POSTFIELDS attaches the body but alone would make
        // the request a POST, so a PUT with a body needs both.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty()) {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
    }
    for (const auto& [name, value] : request.headers) {
        transfer.headerList = curl_slist_append(transfer.headerList, (name + ": " + value).c_str());
    }
    // Without this, curl asks the server to confirm larger bodies first.
    transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headerList);
}

// The order matters: a cancel has its own exception type, and the callbacks' flags come before
// libcurl's result, which would show their aborts only as a write error.
std::exception_ptr failureOf(const Transfer& transfer) {
    const std::string& url = transfer.request.url;
    if (transfer.cancelled) {
        return std::make_exception_ptr(HttpCancelled(url + ": cancelled", std::source_location::current()));
    }
    std::string reason;
    if (transfer.tooLarge) {
        reason = "the answer is larger than " + std::to_string(transfer.request.maxBodyBytes) + " bytes";
    } else if (transfer.outOfMemory) {
        reason = "no memory for the answer";
    } else {
        reason = curl_easy_strerror(transfer.result);
        if (transfer.errorText[0] != '\0') reason += std::string(" (") + transfer.errorText + ")";
    }
    return std::make_exception_ptr(HttpError(url + ": " + reason, std::source_location::current()));
}

}  // namespace

struct HttpClient::State {
    WindowRepaint repaint = WindowRepaint::WhileWaiting;
    CURLM* multi = nullptr;
    long connections = 0;
    // Not owned: the innermost live watch, or null when there is none.
    CancelWatch* watch = nullptr;
};

HttpRequest pageRequest(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.timeout = HTTP_FETCH_DEADLINE;
    request.maxBodyBytes = HTTP_PAGE_LIMIT;
    return request;
}

HttpRequest imageRequest(const std::string& url) {
    HttpRequest request = pageRequest(url);
    request.maxBodyBytes = HTTP_IMAGE_LIMIT;
    return request;
}

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    // Stored names are already in lower case, so only the wanted one is converted. When a header
    // is repeated, the first one is given.
    const std::string wanted = lowerCase(name);
    for (const auto& [key, value] : headers) {
        if (key == wanted) return value;
    }
    return std::nullopt;
}

HttpClient::HttpClient(WindowRepaint repaint) : state_(std::make_unique<State>()) {
    state_->repaint = repaint;
    static std::once_flag initialised;
    // libcurl's global set-up has to precede its other calls, and runs once however many clients
    // are made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // One multi handle for every request: its connection cache is what lets
    // the next request to a host reuse an open connection.
    state_->multi = curl_multi_init();
    if (state_->multi == nullptr) raiseFailure("cannot create an HTTP handle");
    curl_multi_setopt(state_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, HTTP_CONNECTIONS_PER_HOST);
    curl_multi_setopt(state_->multi, CURLMOPT_MAXCONNECTS, CACHED_CONNECTIONS);
}

HttpClient::~HttpClient() { curl_multi_cleanup(state_->multi); }

struct HttpBatch::State {
    HttpClient::State& client;
    // Transfers refer to these: the vector is filled once and never grows.
    std::vector<HttpRequest> requests;
    // Held by pointer so that each Transfer keeps its address while the vector grows.
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Whether the handle at this index is currently in the client's multi handle.
    std::vector<bool> attached;
    std::vector<bool> taken;

    bool running() const {
        return std::any_of(transfers.begin(), transfers.end(), [](const auto& t) { return !t->done; });
    }

    // Settles the transfers of this batch that are still open, as cancelled or as failed. Finished
    // ones keep their results, and the handles stay attached until detach.
    void endRunning(bool cancelled) {
        for (auto& transfer : transfers) {
            if (transfer->done) continue;
            if (cancelled) {
                transfer->cancelled = true;
            } else {
                transfer->result = CURLE_FAILED_INIT;
            }
            transfer->done = true;
        }
    }

    // Removing a handle also stops a transfer still under way. The flag makes a second call do
    // nothing, so its connections are not counted twice.
    void detach(std::size_t index) {
        if (!attached[index]) return;
        attached[index] = false;
        CURL* easy = transfers[index]->easy;
        curl_multi_remove_handle(client.multi, easy);
        long opened = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &opened);
        client.connections += opened;
    }

    // Carries every transfer of the client on until `finished` holds or
    // `until` has come; windows repaint and the cancel watch is asked meanwhile.
    void drive(const std::function<bool()>& finished, std::optional<steady_clock::time_point> until) {
        CURLM* multi = client.multi;
        auto lastRepaint = steady_clock::now();
        while (!finished()) {
            int running = 0;
            const CURLMcode step = curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Also finishes transfers of other batches, and those of an outer
                // wait when a repaint below started a nested one.
                void* owner = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
                auto* done = static_cast<Transfer*>(owner);
                done->result = message->data.result;
                done->done = true;
            }
            // Without this, a multi handle that keeps failing would leave the loop waiting for
            // transfers that can no longer finish.
            if (step != CURLM_OK) endRunning(false);
            // Asked again after the step, so a wait that has just been satisfied returns without
            // sleeping.
            if (finished()) break;
            const auto now = steady_clock::now();
            // Tested after the step, so even a wait whose time has already passed moves open
            // transfers on once.
            if (until && now >= *until) break;
            auto slice = std::chrono::milliseconds(WAIT_SLICE_MILLISECONDS);
            // Rounding up keeps the last slice above zero: with 0.4 ms left the poll may sleep 1
            // ms instead of spinning.
            if (until) slice = std::min(slice, std::chrono::ceil<std::chrono::milliseconds>(*until - now));
            // Wakes early on network activity. Unlike curl_multi_wait, it also sleeps when there
            // is no socket to watch yet.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(slice.count()), nullptr);
            // Busy transfers wake the poll often, so repainting and asking the watch are held to
            // one round per interval.
            if (steady_clock::now() - lastRepaint < REPAINT_EVERY) continue;
            lastRepaint = steady_clock::now();
            if (client.repaint == WindowRepaint::WhileWaiting && uiInstalled()) ui().processEvents();
            // A yes ends only the batch being waited for. Other batches meet the remembered answer
            // when their own wait asks this watch.
            if (client.watch != nullptr && client.watch->poll()) endRunning(true);
        }
    }

    // Call only for a finished transfer, and once: the response is moved out. A detached handle
    // still answers curl_easy_getinfo, so the status and addresses can be read here.
    HttpOutcome outcome(std::size_t index) {
        detach(index);
        taken[index] = true;
        Transfer& transfer = *transfers[index];
        HttpOutcome outcome;
        if (transfer.cancelled || transfer.result != CURLE_OK) {
            outcome.failed = true;
            outcome.error = failureOf(transfer);
            return outcome;
        }
        outcome.response = std::move(transfer.response);
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &outcome.response.status);
        char* finalUrl = nullptr;
        curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
        outcome.response.finalUrl = finalUrl != nullptr ? finalUrl : transfer.request.url;
        char* redirectUrl = nullptr;
        // libcurl gives the absolute address even when the Location header is relative, and null
        // when the answer is no redirect.
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &redirectUrl);
        if (!transfer.request.followRedirects && redirectUrl != nullptr) outcome.response.redirectUrl = redirectUrl;
        return outcome;
    }
};

HttpBatch::HttpBatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Handles leave the multi handle before they are freed.
HttpBatch::~HttpBatch() {
    for (std::size_t i = 0; i < state_->transfers.size(); ++i) state_->detach(i);
}

std::size_t HttpBatch::size() const { return state_->transfers.size(); }

bool HttpBatch::waitUntil(steady_clock::time_point until) {
    state_->drive([this] { return !state_->running(); }, until);
    return !state_->running();
}

HttpOutcome HttpBatch::take(std::size_t index) {
    if (index >= size() || state_->taken[index]) raiseFailure("no outcome left at " + std::to_string(index));
    const Transfer& transfer = *state_->transfers[index];
    // Waits for this one without a deadline of its own; the request's time-out and stall limit are
    // what end a slow transfer.
    state_->drive([&transfer] { return transfer.done; }, std::nullopt);
    return state_->outcome(index);
}

std::unique_ptr<HttpBatch> HttpClient::start(std::vector<HttpRequest> requests) {
    auto state = std::make_unique<HttpBatch::State>(HttpBatch::State{*state_, std::move(requests), {}, {}, {}});
    // The batch exists before any handle is added, so if something below throws, its destructor
    // detaches those already added. That destructor reads the attached list, which is therefore
    // sized before the first transfer is made.
    auto batch = std::unique_ptr<HttpBatch>(new HttpBatch(std::move(state)));
    HttpBatch::State& started = *batch->state_;
    started.attached.assign(started.requests.size(), false);
    started.taken.assign(started.requests.size(), false);
    const CancelWatch* watch = state_->watch;
    for (std::size_t i = 0; i < started.requests.size(); ++i) {
        // Refers to the request inside the batch, because the argument has been moved from.
        auto& transfer = started.transfers.emplace_back(std::make_unique<Transfer>(started.requests[i]));
        // Only reads the remembered answer, so starting never asks the user. The transfer is
        // created all the same, to keep indexes in step with the requests.
        if (watch != nullptr && watch->cancelled()) {
            transfer->cancelled = true;
            transfer->done = true;
            continue;
        }
        try {
            prepare(*transfer);
        } catch (const HttpError&) {
            // A set-up failure becomes the outcome of this request alone, and the remaining ones
            // still start.
            transfer->result = CURLE_FAILED_INIT;
            transfer->done = true;
            continue;
        }
        if (curl_multi_add_handle(state_->multi, transfer->easy) != CURLM_OK) {
            transfer->result = CURLE_FAILED_INIT;
            transfer->done = true;
            continue;
        }
        started.attached[i] = true;
    }
    return batch;
}

std::vector<HttpOutcome> HttpClient::performAll(const std::vector<HttpRequest>& requests) {
    const std::unique_ptr<HttpBatch> batch = start(requests);
    std::vector<HttpOutcome> outcomes;
    outcomes.reserve(batch->size());
    // Waiting for the first outcome also advances the others, so taking them in order does not run
    // them one after another.
    for (std::size_t i = 0; i < batch->size(); ++i) outcomes.push_back(batch->take(i));
    return outcomes;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpOutcome outcome = std::move(performAll({request}).front());
    if (outcome.failed) std::rethrow_exception(outcome.error);
    return std::move(outcome.response);
}

// Uses the plain request defaults: no overall deadline and the general body limit, unlike
// pageRequest.
HttpResponse HttpClient::get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return perform(request);
}

// Counts are added when a transfer is detached, so connections of transfers still attached are not
// included yet.
long HttpClient::connectionsOpened() const { return state_->connections; }

CancelWatch::CancelWatch(HttpClient& client, std::function<bool()> confirmCancel)
    : client_(client), outer_(client.state_->watch), confirmCancel_(std::move(confirmCancel)) {
    // The previous watch is kept and put back by the destructor, so watches on one client must end
    // in the reverse order of their creation, as local variables do.
    client_.state_->watch = this;
}

CancelWatch::~CancelWatch() { client_.state_->watch = outer_; }

bool CancelWatch::poll() {
    // After a yes the callback is not called again, so the answer cannot be taken back.
    if (!cancelled_ && confirmCancel_()) cancelled_ = true;
    return cancelled_;
}

// Created on first use with the default repaint setting, so its waits handle window events and
// belong on the windows' own thread.
HttpClient& httpClient() {
    static HttpClient client;
    return client;
}

}  // namespace torineo
