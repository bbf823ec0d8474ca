#include "support/local_server.h"

#include <stdexcept>

namespace torineo::test {

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LocalServer::LocalServer(const std::string& certificateFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), scheme_("https") {
    if (!server_->is_valid()) throw std::runtime_error("cannot load the test certificate");
}

LocalServer::~LocalServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

namespace {

constexpr std::size_t KEPT_OPEN_REQUESTS = 1000;
// Longer than the 2-second pause after a marketplace search.
constexpr time_t KEPT_OPEN_SECONDS = 3;
// One worker per open connection: a browser's and the program's together.
constexpr std::size_t KEPT_OPEN_WORKERS = 64;

// The server compresses a text answer with the best method the client names;
// brotli at the library's quality costs tens of milliseconds a page, gzip a
// fraction of one. So brotli is taken off the client's list.
std::string withoutBrotli(const std::string& accepted) {
    std::string kept;
    std::size_t start = 0;
    while (start <= accepted.size()) {
        std::size_t end = accepted.find(',', start);
        if (end == std::string::npos) end = accepted.size();
        std::string coding = accepted.substr(start, end - start);
        coding.erase(0, coding.find_first_not_of(' '));
        if (!coding.empty() && !coding.starts_with("br")) kept += (kept.empty() ? "" : ", ") + coding;
        start = end + 1;
    }
    return kept;
}

}  // namespace

void LocalServer::setConnections(Connections connections) {
    if (connections == Connections::OnePerRequest) {
        server_->set_keep_alive_max_count(1);
        return;
    }
    server_->set_keep_alive_max_count(KEPT_OPEN_REQUESTS);
    server_->set_keep_alive_timeout(KEPT_OPEN_SECONDS);
    // A short answer's last write is not held back until the first is acknowledged.
    server_->set_tcp_nodelay(true);
    server_->new_task_queue = [] { return new httplib::ThreadPool(KEPT_OPEN_WORKERS); };
}

void LocalServer::start() {
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The request object is the server's own, not a constant one.
        auto& headers = const_cast<httplib::Request&>(request).headers;
        if (const auto accepted = headers.find("Accept-Encoding"); accepted != headers.end()) {
            accepted->second = withoutBrotli(accepted->second);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a test server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

std::string LocalServer::baseUrl() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

}  // namespace torineo::test
