#pragma once
// A TCP relay on 127.0.0.1 in front of one local port that behaves like a
// link with `delay` one way: every chunk is passed on `delay` after it was
// read, chunks in flight do not hold each other up, and a new connection
// costs one round trip before its first bytes arrive (the handshake).

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace torineo::bench {

class DelayProxy {
public:
    DelayProxy(int targetPort, std::chrono::milliseconds delay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }
    int requests() const { return requests_; }

private:
    void acceptLoop();
    // One direction of one connection; `firstExtra` is added to its first chunk.
    void relay(int from, int to, std::chrono::milliseconds firstExtra, bool countRequests);

    int target_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};

}  // namespace torineo::bench
