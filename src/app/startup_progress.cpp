/*
 * Wraps a busy window so that its failures are logged and never reach the start-up; once window_
 * is empty, further calls do nothing.
 */
#include "app/startup_progress.h"

#include "core/constants.h"
#include "core/error_log.h"

namespace torineo {

namespace {

constexpr std::string_view CAPTION = "起動しています。しばらくお待ち下さい。";
constexpr std::string_view FIRST_LINE = "設定ファイルを読み込んでいます。";

}  // namespace

StartupProgress::StartupProgress(int toolKind) {
    try {
        const std::string_view title = toolKind == SEARCH_TOOL_KIND ? SEARCH_TOOL : INVENT_TOOL;
        window_ = ui().openBusyWindow(std::string(title), std::string(CAPTION), std::string(FIRST_LINE));
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
}

StartupProgress::~StartupProgress() { close(); }

void StartupProgress::show(const std::string& line) {
    try {
        if (window_) window_->showLine(line);
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        // Without the window, later lines are skipped instead of logging the same failure again.
        window_.reset();
    }
}

void StartupProgress::close() {
    try {
        if (window_) window_->close();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
    // Done after a failed close too, so the destructor's own close finds nothing left.
    window_.reset();
}

}  // namespace torineo
