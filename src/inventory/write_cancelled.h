#pragma once
// Polling a progress window while a file is put together in memory.

#include "core/progress_bar.h"

namespace torineo {

// Thrown out of the writing when the user confirmed a cancel; the writer
// catches it and writes nothing.
struct WriteCancelled {};

inline void pollCancel(ProgressWindow& window) {
    if (cancelPopup(window)) throw WriteCancelled{};
}

}  // namespace torineo
