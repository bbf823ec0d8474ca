/*
 * Fetches driver pages and archives and turns the links of a page into whole addresses.
 * fetchDriverFile() follows redirects itself, one request at a time, so that checkDriverAddress()
 * sees each address before it is requested and a single deadline covers the whole chain. The
 * helpers take an address apart as plain text to find its origin and host.
 */
#include "browserdriver/driver_download.h"

#include <algorithm>
#include <cctype>

#include "core/failure.h"
#include "core/http.h"

namespace torineo {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int MAX_REDIRECTS = 10;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "scheme://authority" of an absolute address, or "" when it has none.
std::string originOf(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "";
    // The search starts behind "://", whose own slashes would otherwise end the authority. Without
    // a path, query or fragment the whole address is returned.
    return url.substr(0, url.find_first_of("/?#", schemeEnd + 3));
}

// The host of "scheme://[user@]host[:port]/...", without brackets for IPv6.
std::string hostOf(const std::string& url) {
    std::string authority = originOf(url).substr(url.find("://") + 3);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // [::1]:80 gives ::1. This has to come before the cut at the first colon, which would leave
    // just the bracket.
    if (authority.starts_with('[')) return authority.substr(1, authority.find(']') - 1);
    return authority.substr(0, authority.find(':'));
}

// "localhost", "::1" or an IPv4 address 127.x.y.z (four numbers, nothing more).
bool loopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    bool digitBefore = false;
    for (const char c : host) {
        if (c == '.') {
            if (!digitBefore) return false;
            ++dots;
            digitBefore = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digitBefore = true;
        } else {
            return false;
        }
    }
    return dots == 3 && digitBefore;
}

}  // namespace

void checkDriverAddress(const std::string& url) {
    const std::string scheme = lowerCase(url.substr(0, url.find("://")));
    // originOf() has to be tested first: hostOf() relies on a "://", and without one its substr()
    // would throw std::out_of_range.
    if (originOf(url).empty() || hostOf(url).empty()) raiseFailure("not a web address: " + url);
    if (scheme == "https") return;
    if (scheme == "http" && loopbackHost(lowerCase(hostOf(url)))) return;
    raiseFailure("driver pages and archives are fetched over HTTPS only: " + url);
}

std::string absoluteLink(const std::string& link, const std::string& pageUrl) {
    if (link.find("://") != std::string::npos) return link;
    // Tested before the single slash, which would match as well and put the page's host in front
    // of the link's own.
    if (link.starts_with("//")) return pageUrl.substr(0, pageUrl.find("://") + 1) + link;
    if (link.starts_with('/')) return originOf(pageUrl) + link;
    const std::string page = pageUrl.substr(0, pageUrl.find_first_of("?#"));
    const auto folderEnd = page.rfind('/');
    if (folderEnd == std::string::npos || folderEnd < page.find("://") + 3) return page + "/" + link;
    return page.substr(0, folderEnd + 1) + link;
}

std::string fetchDriverFile(const std::string& url, const DriverFetchLimit& limit) {
    const steady_clock::time_point deadline = steady_clock::now() + limit.deadline;
    HttpRequest request;
    request.url = url;
    request.maxBodyBytes = limit.maxBytes;
    request.followRedirects = false;
    for (int redirects = 0;; ++redirects) {
        checkDriverAddress(request.url);
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds(0)) {
            throw HttpError(url + ": no whole answer within the time allowed", std::source_location::current());
        }
        // Each request gets only what the earlier ones left: after 20 of 60 seconds, 40 remain.
        request.timeout = left;
        HttpResponse response = httpClient().perform(request);
        if (response.redirectUrl.empty()) {
            if (response.status < 200 || response.status > 299) {
                raiseFailure("HTTP " + std::to_string(response.status) + " for " + request.url);
            }
            return std::move(response.body);
        }
        // Counting starts at zero, so ten redirects are followed and an eleventh fails, which
        // makes eleven requests at most.
        if (redirects == MAX_REDIRECTS) raiseFailure("too many redirects from " + url);
        request.url = response.redirectUrl;
    }
}

}  // namespace torineo
