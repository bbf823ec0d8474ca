#pragma once
// The one HTTP client of the program (pages, images, archives, WebDriver).
// HTTPS certificates are verified against the system's trusted authorities,
// connections to a host are reused across requests, and a dead, stalled,
// endless or oversized answer ends a request instead of hanging it or
// exhausting memory. Only http and https are spoken, redirects included.
// Every transfer runs on the calling thread; windows repaint meanwhile. A
// client serves one thread at a time.

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"

namespace torineo {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Largest body kept of any answer, after decompression.
inline constexpr std::size_t HTTP_BODY_LIMIT = 64 * 1024 * 1024;
// Largest auction or marketplace page, after decompression.
inline constexpr std::size_t HTTP_PAGE_LIMIT = 32 * 1024 * 1024;
// Largest item or result image.
inline constexpr std::size_t HTTP_IMAGE_LIMIT = 16 * 1024 * 1024;
// Longest a page or image fetch may take, however the server paces it.
inline constexpr std::chrono::seconds HTTP_FETCH_DEADLINE{60};
// Seconds to connect before a host counts as unreachable.
inline constexpr long HTTP_CONNECT_SECONDS = 15;
// Transfers to one host that run at the same time.
inline constexpr long HTTP_CONNECTIONS_PER_HOST = 6;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Upper bound for the whole request; none by default (the stall limit still applies).
    std::optional<std::chrono::milliseconds> timeout;
    // A request that receives no byte for this long counts as stalled.
    std::chrono::seconds stallLimit{30};
    // A longer body (decompressed) ends the request as a failure.
    std::size_t maxBodyBytes = HTTP_BODY_LIMIT;
    // False: a redirect is the answer (its address in HttpResponse::redirectUrl),
    // for a caller that looks at every hop before it is requested.
    bool followRedirects = true;
};

// A page of a web site: size cap and overall deadline of pages.
HttpRequest pageRequest(const std::string& url);
// An image of a web site: size cap of images, overall deadline of pages.
HttpRequest imageRequest(const std::string& url);

struct HttpResponse {
    long status = 0;
    std::string body;
    HttpHeaders headers;   // names in lower case
    std::string finalUrl;  // after redirects
    // The whole address a redirect that was not followed points to; "" when
    // the answer is no redirect.
    std::string redirectUrl;
    // The value of a header (name compared in lower case), if present.
    std::optional<std::string> header(const std::string& name) const;
};

// A request that got no usable HTTP answer: unreachable host, refused or
// broken connection, certificate refused, time-out, a scheme other than
// http(s), an answer above the size cap.
class HttpError : public Failure {
public:
    using Failure::Failure;
};

// A transfer ended because the user confirmed a cancel while it ran. Not a
// network failure: callers take their cancel path.
class HttpCancelled : public Failure {
public:
    using Failure::Failure;
};

// One request of a batch: its answer, or what ended it (HttpError or HttpCancelled).
struct [[nodiscard]] HttpOutcome {
    bool failed = false;
    HttpResponse response;
    std::exception_ptr error;
};

class CancelWatch;
class HttpBatch;

// Whether a client's waits repaint the program's windows: only a client on
// the windows' own thread may.
enum class WindowRepaint { WhileWaiting, Never };

class HttpClient {
public:
    explicit HttpClient(WindowRepaint repaint = WindowRepaint::WhileWaiting);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any HTTP status is an answer; a transport failure throws HttpError, a
    // confirmed cancel HttpCancelled.
    HttpResponse perform(const HttpRequest& request);

    HttpResponse get(const std::string& url);

    // Runs the requests at the same time (at most HTTP_CONNECTIONS_PER_HOST
    // to one host) and gives their outcomes in the order asked. Never throws
    // for a single request's failure.
    std::vector<HttpOutcome> performAll(const std::vector<HttpRequest>& requests);

    // Starts the requests the same way and returns at once: they go on
    // whenever the client waits for any transfer, and the batch waits for
    // what is left of them.
    [[nodiscard]] std::unique_ptr<HttpBatch> start(std::vector<HttpRequest> requests);

    // Connections opened since this client was made (for checks of reuse).
    long connectionsOpened() const;

private:
    friend class CancelWatch;
    friend class HttpBatch;
    struct State;
    std::unique_ptr<State> state_;
};

// Requests started together (HttpClient::start), living no longer than their
// client. A confirmed cancel under the client's watch while the batch waits
// ends those still running. Going away ends them too.
class HttpBatch {
public:
    ~HttpBatch();
    HttpBatch(const HttpBatch&) = delete;
    HttpBatch& operator=(const HttpBatch&) = delete;

    std::size_t size() const;
    // Waits until every request has its outcome or `until` has come; true
    // when none is left running.
    bool waitUntil(std::chrono::steady_clock::time_point until);
    // The outcome of the request at `index` in the order asked, waited for
    // while the others go on. Each outcome is handed over once.
    HttpOutcome take(std::size_t index);

private:
    friend class HttpClient;
    struct State;
    explicit HttpBatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// While alive, every transfer of the client asks `confirmCancel` between its
// steps (a progress window's cancel poll); once it says yes, the running
// transfers end and every later one under this watch ends at once with
// HttpCancelled. Watches nest: the newest one is asked.
class CancelWatch {
public:
    CancelWatch(HttpClient& client, std::function<bool()> confirmCancel);
    ~CancelWatch();
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

    // True once the user confirmed a cancel during a transfer.
    bool cancelled() const { return cancelled_; }
    // Asks the poll now (throttled by the caller); remembers a yes.
    bool poll();

private:
    HttpClient& client_;
    CancelWatch* outer_;
    std::function<bool()> confirmCancel_;
    bool cancelled_ = false;
};

// The process's client, shared so that its connections are reused.
HttpClient& httpClient();

}  // namespace torineo
