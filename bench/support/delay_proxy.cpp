/*
 * Passes TCP connections on to a port on the loopback address and holds every chunk back for a set
 * delay, so that a local server answers like a distant one. One thread accepts clients and opens a
 * server connection for each; two relays per connection then carry the bytes, one for each
 * direction. Each relay reads on its own thread and writes on a second, joined by a queue of
 * chunks with due times. The destructor stops these threads in a fixed order before it closes the
 * relayed sockets.
 */
#include "support/delay_proxy.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <string_view>

namespace torineo::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t CHUNK_BYTES = 256 * 1024;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Chunks go out as they come, as they would from the two ends themselves.
void sendAtOnce(int socket) {
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

bool startsRequest(std::string_view chunk) {
    for (std::string_view method : {"GET ", "POST ", "DELETE "}) {
        if (chunk.starts_with(method)) return true;
    }
    return false;
}

// Chunks on their way, each with the time it may be passed on; an empty
// chunk ends the direction.
struct InFlight {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<Clock::time_point, std::string>> chunks;

    void push(Clock::time_point due, std::string chunk) {
        {
            const std::lock_guard lock(mutex);
            chunks.emplace_back(due, std::move(chunk));
        }
        arrived.notify_one();
    }
    std::pair<Clock::time_point, std::string> pop() {
        std::unique_lock lock(mutex);
        // The condition is tested under the lock, so a chunk pushed before the wait began is still
        // seen and a spurious wake-up does not pop an empty queue.
        arrived.wait(lock, [this] { return !chunks.empty(); });
        auto next = std::move(chunks.front());
        chunks.pop_front();
        return next;
    }
};

bool writeAll(int socket, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // A write may take only part of the bytes, so the loop goes on from what was sent.
        const ssize_t wrote = ::write(socket, bytes.data() + sent, bytes.size() - sent);
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

DelayProxy::DelayProxy(int targetPort, std::chrono::milliseconds delay) : target_(targetPort), delay_(delay) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    sockaddr_in address = loopback(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 64);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

DelayProxy::~DelayProxy() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // The accepting thread ends first, so no socket or relay can be added while the lists below
    // are walked.
    acceptor_.join();
    {
        const std::lock_guard lock(mutex_);
        // Shutting down wakes relays blocked in a read. The descriptors are closed only after the
        // joins, as a closed number could be reused while a relay still held it.
        for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& relay : relays_) relay.join();
    for (int socket : sockets_) ::close(socket);
}

void DelayProxy::acceptLoop() {
    while (!stopping_) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = loopback(target_);
        ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        sendAtOnce(client);
        sendAtOnce(server);
        ++connections_;
        const std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        // The client's first chunk also pays the round trip of opening a connection. With a delay
        // of 30 ms it waits 30 + 60 = 90 ms, and later chunks and all replies wait 30 ms.
        relays_.emplace_back([this, client, server] { relay(client, server, 2 * delay_, true); });
        relays_.emplace_back([this, client, server] { relay(server, client, {}, false); });
    }
}

void DelayProxy::relay(int from, int to, std::chrono::milliseconds firstExtra, bool countRequests) {
    InFlight inFlight;
    std::thread writer([&] {
        bool open = true;
        while (true) {
            auto [due, chunk] = inFlight.pop();
            if (chunk.empty()) break;
            std::this_thread::sleep_until(due);
            // After a failed write the chunks are still taken off the queue but dropped, until the
            // empty one ends the loop.
            if (open) open = writeAll(to, chunk);
        }
        ::shutdown(to, SHUT_WR);
    });
    std::string buffer(CHUNK_BYTES, '\0');
    std::chrono::milliseconds extra = firstExtra;
    while (true) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got <= 0) break;
        std::string chunk = buffer.substr(0, static_cast<std::size_t>(got));
        if (countRequests && startsRequest(chunk)) ++requests_;
        // The due time counts from the read, so waiting chunks overlap and the delay does not add
        // up per chunk. Order holds even when a later chunk is due sooner: with 30 ms, one read at
        // 0 is due at 90, one read at 10 is due at 40 and leaves right behind it.
        inFlight.push(Clock::now() + delay_ + extra, std::move(chunk));
        extra = {};
    }
    inFlight.push({}, {});
    writer.join();
}

}  // namespace torineo::bench
