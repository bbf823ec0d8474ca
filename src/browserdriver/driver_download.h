#pragma once
// Fetching the driver pages and archives: only over HTTPS (certificates
// checked by the HTTP client), or plain HTTP from this machine itself, and
// only answers that carry the file asked for.

#include <string>

namespace torineo {

// Throws Failure unless `url` is an HTTPS address, or an HTTP one whose host
// is a loopback address (a local copy of a site for a demo or a test).
void checkDriverAddress(const std::string& url);

// A link of a page as a whole address: absolute links stay as they are, links
// from the site's root or relative to the page are joined to `pageUrl`.
std::string absoluteLink(const std::string& link, const std::string& pageUrl);

// The body of a successful answer (2xx). Throws HttpError when no answer
// comes, Failure for an address refused above (redirects included) or an
// error answer.
std::string fetchDriverFile(const std::string& url);

}  // namespace torineo
