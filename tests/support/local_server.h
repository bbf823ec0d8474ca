#pragma once
// An in-process HTTP(S) server on 127.0.0.1 and a free port, running on its
// own thread for the life of the object. Text answers go out plain or gzip.

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace torineo::test {

// What the server does with a client's connection after an answer.
enum class Connections {
    // Closed: a test's end never waits for a client's idle connection.
    OnePerRequest,
    // Kept open a few seconds for the client's next request, as a real site
    // does; the server's end waits until its idle connections time out.
    KeptOpen,
};

class LocalServer {
public:
    // Plain HTTP.
    LocalServer();
    // HTTPS with the given certificate and key files.
    LocalServer(const std::string& certificateFile, const std::string& keyFile);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Add handlers before start().
    httplib::Server& routes() { return *server_; }
    // The library's own keep-alive unless set before start().
    void setConnections(Connections connections);
    void start();
    // "http://127.0.0.1:PORT" (or https).
    std::string baseUrl() const;
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace torineo::test
