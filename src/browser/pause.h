#pragma once

#include <chrono>
#include <functional>

namespace torineo {

// Waits, letting the windows repaint meanwhile.
void pauseFor(std::chrono::milliseconds duration);

// While set, a pause also ends as soon as `over` holds: a test's way to end
// the wait for what it knows has come (a page the browser has shown). Unset,
// every pause lasts as long as asked.
void endPausesWhen(std::function<bool()> over);

}  // namespace torineo
