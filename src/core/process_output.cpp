/*
 * Collects output bytes from one thread and hands them out as lines to waiting threads. One mutex
 * guards the text, the offset of the next line and the closed flag; append and close wake the
 * waiters after releasing it. A line is offered once, even when it is refused, so a later wait
 * goes on behind it.
 */
#include "core/process_output.h"

namespace torineo {

namespace {
// A chatty child must not grow our memory without bound; old output is dropped.
constexpr std::size_t KEPT_OUTPUT_BYTES = 1 << 20;
}  // namespace

void ProcessOutput::append(std::string_view bytes) {
    {
        std::lock_guard lock(mutex_);
        text_.append(bytes);
        if (text_.size() > KEPT_OUTPUT_BYTES) {
            // Cuts down to the newest half, so that not every further append has to move the text.
            // At 1,048,577 bytes, 524,289 go and 524,288 stay; an offset of 600,000 becomes
            // 75,711. The cut may fall inside a line.
            const std::size_t dropped = text_.size() - KEPT_OUTPUT_BYTES / 2;
            text_.erase(0, dropped);
            offered_ = offered_ > dropped ? offered_ - dropped : 0;
        }
    }
    changed_.notify_all();
}

void ProcessOutput::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

// The caller must hold the mutex. accept runs under it too, so it must not call back into this
// object.
std::optional<std::string> ProcessOutput::nextAcceptedLine(const std::function<bool(const std::string&)>& accept) {
    while (offered_ < text_.size()) {
        std::size_t end = text_.find('\n', offered_);
        if (end == std::string::npos) {
            if (!closed_) return std::nullopt;
            end = text_.size();
        }
        std::string line = text_.substr(offered_, end - offered_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        offered_ = end < text_.size() ? end + 1 : end;
        if (accept(line)) return line;
    }
    return std::nullopt;
}

std::optional<std::string> ProcessOutput::waitForLine(const std::function<bool(const std::string&)>& accept,
                                                      std::chrono::milliseconds limit) {
    // A fixed deadline, so that a steady flow of refused lines does not extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (true) {
        if (auto line = nextAcceptedLine(accept)) return line;
        if (closed_) return std::nullopt;
        // Output may have arrived just as the time ran out, so the lines are looked at once more.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return nextAcceptedLine(accept);
    }
}

bool ProcessOutput::waitForClose(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return closed_; });
}

std::string ProcessOutput::text() const {
    std::lock_guard lock(mutex_);
    return text_;
}

}  // namespace torineo
