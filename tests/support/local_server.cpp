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

void LocalServer::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a test server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

std::string LocalServer::baseUrl() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

}  // namespace torineo::test
