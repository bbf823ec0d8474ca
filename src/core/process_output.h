#pragma once
// What a child process writes, collected on a reader thread and offered line by
// line to whoever waits for a particular line.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace torineo {

class ProcessOutput {
public:
    void append(std::string_view bytes);
    // No more output will come.
    void close();

    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& accept,
                                           std::chrono::milliseconds limit);
    bool waitForClose(std::chrono::milliseconds limit);
    std::string text() const;

private:
    // Offers every complete line not offered yet; the partial last line too once closed.
    std::optional<std::string> nextAcceptedLine(const std::function<bool(const std::string&)>& accept);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    std::size_t offered_ = 0;  // offset of the first line not offered yet
    bool closed_ = false;
};

}  // namespace torineo
