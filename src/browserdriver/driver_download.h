#pragma once
// Fetching the driver pages and archives: only over HTTPS (certificates
// checked by the HTTP client), or plain HTTP from this machine itself, and
// only answers that carry the file asked for.

#include <chrono>
#include <cstddef>
#include <string>

namespace torineo {

// How long one driver fetch may take in all, redirects included, however the
// server paces it, and how large its body may be.
struct DriverFetchLimit {
    std::chrono::milliseconds deadline;
    std::size_t maxBytes;
};

struct DriverFetchLimits {
    // The pages: as long as the auction pages; a real one is well under 1 MB.
    DriverFetchLimit page{std::chrono::seconds(60), 8 * 1024 * 1024};
    // An archive: a real one is about 10 MB, which takes five minutes at
    // 300 kbit/s; its driver may be at most 64 MiB (see readDriverMember).
    DriverFetchLimit archive{std::chrono::minutes(5), 64 * 1024 * 1024};
};

// Throws Failure unless `url` is an HTTPS address, or an HTTP one whose host
// is a loopback address (a local copy of a site for a demo or a test).
void checkDriverAddress(const std::string& url);

// A link of a page as a whole address: absolute links stay as they are, links
// from the site's root or relative to the page are joined to `pageUrl`.
std::string absoluteLink(const std::string& link, const std::string& pageUrl);

// The body of a successful answer (2xx). Every redirect's address is checked
// as above before it is requested. Throws HttpError when no answer comes
// within the limit or the body is larger, Failure for an address refused
// above or an error answer.
std::string fetchDriverFile(const std::string& url, const DriverFetchLimit& limit);

}  // namespace torineo
