/*
 * Waits on the calling thread in slices of at most 50 ms, handling window events and testing an
 * optional stop condition before each sleep.
 */
#include "browser/pause.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "core/ui.h"

namespace torineo {

namespace {

constexpr std::chrono::milliseconds REPAINT_EVERY{50};

std::function<bool()>& pauseOver() {
    static std::function<bool()> over;
    return over;
}

}  // namespace

void pauseFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        if (uiInstalled()) ui().processEvents();
        if (pauseOver() && pauseOver()()) return;
        // The last slice is cut to the time left when the pass began: 120 ms is slept as about 50,
        // 50 and 20.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(REPAINT_EVERY, end - now));
    }
}

void endPausesWhen(std::function<bool()> over) { pauseOver() = std::move(over); }

}  // namespace torineo
