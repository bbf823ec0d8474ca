#include "browser/pause.h"

#include <algorithm>
#include <thread>

#include "core/ui.h"

namespace torineo {

namespace {
constexpr std::chrono::milliseconds REPAINT_EVERY{50};
}  // namespace

void pauseFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        if (uiInstalled()) ui().processEvents();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(REPAINT_EVERY, end - now));
    }
}

}  // namespace torineo
