#pragma once
// The one HTTP client of the program (pages, images, archives, WebDriver).
// HTTPS certificates are verified against the system's trusted authorities,
// connections to a host are reused across requests, and a dead or stalled
// server ends a request instead of hanging it.

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"

namespace torineo {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Upper bound for the whole request; none by default (the stall limit still applies).
    std::optional<std::chrono::seconds> timeout;
    // A request that receives no byte for this long counts as stalled.
    std::chrono::seconds stallLimit{30};
};

struct HttpResponse {
    long status = 0;
    std::string body;
    HttpHeaders headers;   // names in lower case
    std::string finalUrl;  // after redirects
    // The value of a header (name compared in lower case), if present.
    std::optional<std::string> header(const std::string& name) const;
};

// A request that got no HTTP answer: unreachable host, refused or broken
// connection, certificate refused, time-out.
class HttpError : public Failure {
public:
    using Failure::Failure;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any HTTP status is an answer; only a transport failure throws HttpError.
    HttpResponse perform(const HttpRequest& request);

    HttpResponse get(const std::string& url);

    // Connections opened since this client was made (for checks of reuse).
    long connectionsOpened() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The process's client, shared so that its connections are reused.
HttpClient& httpClient();

// Seconds to connect before a host counts as unreachable.
inline constexpr long HTTP_CONNECT_SECONDS = 15;

}  // namespace torineo
