#pragma once

#include <chrono>

namespace torineo {

// Waits, letting the windows repaint meanwhile.
void pauseFor(std::chrono::milliseconds duration);

}  // namespace torineo
