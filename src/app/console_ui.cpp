#include "app/console_ui.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "core/error_log.h"
#include "core/popups.h"
#include "searchrun/resume_check.h"

namespace torineo {

namespace {

constexpr int POPUP_ENTRY_CODE = 0;  // the entry text is the popup's text alone
constexpr std::string_view YES = "はい";
constexpr std::string_view CANCEL = "キャンセル";

[[noreturn]] void noWindow(const std::string& what) {
    throw std::logic_error(what + " cannot be shown in a run without windows");
}

// The popup of the wait loop for a file another program holds open (kind 7).
bool tellsFileHeld(const std::string& text) {
    static const std::string ending = popupText(7).value_or("");
    return text.size() > ending.size() && text.ends_with(ending);
}

}  // namespace

ConsoleUi::ConsoleUi(ConsoleAnswers answers, std::ostream& out, std::chrono::milliseconds fileWait)
    : answers_(std::move(answers)), lines_(out), fileWait_(fileWait) {}

void ConsoleUi::showMessage(const std::string& title, const std::string& text) {
    if (tellsFileHeld(text)) {
        // The loop asks again as soon as this returns: a person would close
        // the file first. Waiting here keeps the loop from spinning, and one
        // line says it all.
        const bool repeated = text == heldFileMessage_;
        heldFileMessage_ = text;
        if (!repeated) lines_.write(title + ": " + text);
        std::this_thread::sleep_for(fileWait_);
        if (repeated) return;
    } else {
        heldFileMessage_.clear();
        lines_.write(title + ": " + text);
    }
    if (logging_) return;
    logging_ = true;
    outputErrorLog(POPUP_ENTRY_CODE, text, std::nullopt);
    logging_ = false;
}

bool ConsoleUi::askYesNo(const std::string& title, const std::string& text) {
    lines_.write(title + ": " + text + " " + std::string(YES));
    // The interrupted run taken up is this patrol's run: the main window that
    // comes back after it is closed, as a person would close it.
    if (text == RESUME_QUESTION) searchRunTaken_ = true;
    return true;
}

bool ConsoleUi::askOkCancel(const std::string& title, const std::string& text) {
    lines_.write(title + ": " + text + " " + std::string(CANCEL));
    return false;
}

void ConsoleUi::showQuickMessage(const std::string&, const std::string& text, int) { lines_.write(text); }

std::unique_ptr<ProgressWindow> ConsoleUi::openProgressWindow(const std::string& outputTitle, const std::string&,
                                                              int pageSize) {
    return std::make_unique<ConsoleProgressWindow>(lines_, outputTitle, pageSize);
}

std::unique_ptr<BusyWindow> ConsoleUi::openBusyWindow(const std::string&, const std::string&, const std::string& line) {
    return std::make_unique<ConsoleBusyWindow>(lines_, line);
}

std::optional<std::string> ConsoleUi::chooseOpenFile(const std::string&, const std::string&,
                                                     const std::vector<FileTypeFilter>&) {
    return answers_.openFile;
}

StartWindowResult ConsoleUi::runStartWindow(const std::string&, const std::vector<std::string>&) {
    noWindow("the start window");
}

// The terms are run once; the window that comes back after a run is closed.
std::unique_ptr<SearchMainWindow> ConsoleUi::openSearchMainWindow(const SearchMainWindowState& state) {
    std::vector<std::string> terms;
    if (!searchRunTaken_) terms = answers_.terms;
    searchRunTaken_ = true;
    return std::make_unique<ConsoleSearchWindow>(state.fields, std::move(terms));
}

std::unique_ptr<InventToolWindow> ConsoleUi::openInventToolWindow(std::vector<InventListingRow>) {
    return std::make_unique<ClosedInventToolWindow>();
}

std::unique_ptr<InventResultViewer> ConsoleUi::openInventResultViewer(std::unique_ptr<const ViewerRows>) {
    noWindow("a viewer");
}

std::unique_ptr<EditorWindow> ConsoleUi::openEditorWindow(const EditorLayout&) { noWindow("an editor"); }

std::unique_ptr<ViewerWindow> ConsoleUi::openViewerWindow(const ViewerLayout&, std::unique_ptr<const ViewerRows>) {
    noWindow("a viewer");
}

}  // namespace torineo
