/*
 * Opens the progress window through ui(), shows steps in it and turns a cancel request into a
 * confirmed yes or no.
 */
#include "core/progress_bar.h"

#include <string_view>

#include "core/constants.h"
#include "core/error_log.h"

namespace torineo {

namespace {

constexpr std::string_view CANCEL_TITLE = "中断確認";
constexpr std::string_view CANCEL_QUESTION = "本当に中断してもよろしいですか?";

}  // namespace

ProgressBarResult createProgressBar(const std::string& outputTitle, const std::string& windowTitle, int pageSize) {
    // A failure to open does not reach the caller as an exception: it is logged and returned as
    // failed with a null window.
    try {
        return {false, ui().openProgressWindow(outputTitle, windowTitle, pageSize)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, nullptr};
    }
}

bool cancelPopup(ProgressWindow& window) {
    if (!window.takeCancelRequest()) return false;
    return ui().askOkCancel(std::string(CANCEL_TITLE), std::string(CANCEL_QUESTION));
}

// The order matters: takeCancelRequest() is not reached until cancelPending() is true.
bool cancelPopupDuringTransfer(ProgressWindow& window) { return window.cancelPending() && cancelPopup(window); }

void showProgressStep(ProgressWindow& window, int step, int total) {
    window.setProgress(" - " + std::to_string(step) + "/" + std::to_string(total), step);
}

}  // namespace torineo
