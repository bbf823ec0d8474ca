#pragma once
// The progress window of a long loop: opening it, the cancel it asks to
// confirm, and the step counter.

#include <memory>
#include <string>

#include "core/ui.h"

namespace torineo {

struct [[nodiscard]] ProgressBarResult {
    bool failed = false;
    std::unique_ptr<ProgressWindow> window;
};

ProgressBarResult createProgressBar(const std::string& outputTitle, const std::string& windowTitle, int pageSize);

// True when the user asked to cancel and confirmed it.
bool cancelPopup(ProgressWindow& window);
// The same, for a transfer that runs while the window is open: it asks only
// once the user has asked, and takes nothing from the window before.
bool cancelPopupDuringTransfer(ProgressWindow& window);

// Shows step `step` of `total` (counted from 1): counter " - i/N", bar at i.
void showProgressStep(ProgressWindow& window, int step, int total);

}  // namespace torineo
