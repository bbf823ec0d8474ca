#pragma once
// Numbered popups, confirmations and progress windows.

#include <memory>
#include <optional>
#include <string>

#include "core/ui.h"

namespace torineo {

// The text of a numbered popup; nothing for a kind outside the table.
std::optional<std::string> popupText(int msgKind, const std::string& errorMessage = {});

// Shows numbered popup `msgKind` (kinds 7 and 90 take the caller's text).
void outputPopup(int msgKind, const std::string& errorMessage = {});

bool popupYesNo(const std::string& outputMessage, const std::string& outputTitle);

// Asks before deleting an existing file; true when it was deleted. A file that
// cannot be deleted throws to the caller.
bool popupDeleteFile(const std::string& delFileName);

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
