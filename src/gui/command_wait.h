#pragma once
// How a window hands the user's commands to the engine: the engine's wait
// runs the window's own event loop until a button or the close box gives an
// event, and once the window is closed every wait ends at once.

#include <QEventLoop>
#include <optional>

namespace torineo {

template <typename Event>
class CommandWait {
public:
    bool closed() const { return closed_; }
    // True while the loop runs and no event has been given yet.
    bool waiting() const { return loop_ != nullptr && !event_; }

    // Runs the window's events until give().
    Event wait() {
        event_.reset();
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
        return *event_;
    }

    // Ends the wait with what `make()` returns; commands count only while
    // the engine waits for one, and only the first.
    template <typename Make>
    void give(Make&& make) {
        if (!waiting()) return;
        event_ = make();
        loop_->quit();
    }

    void markClosed() { closed_ = true; }

private:
    QEventLoop* loop_ = nullptr;
    std::optional<Event> event_;
    bool closed_ = false;
};

}  // namespace torineo
