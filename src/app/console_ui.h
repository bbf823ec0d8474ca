#pragma once
// The Ui of a run that nobody watches: every popup and question is written as
// a line (to standard error in the program), popups also go to the error log,
// and the prompts are answered as a patrol needs:
// - the open-file dialog chooses the file given on the command line;
// - a Yes/No question is answered "Yes": those a run without windows meets
//   are the offers to take up an interrupted run; a search run taken up is
//   the run, and the given terms are not run after it;
// - an OK/Cancel question is answered "Cancel": nothing is deleted or
//   stopped without a person;
// - the search tool's main window takes the given terms and runs them once;
// - every other window is refused (the engine logs it as any window that
//   cannot be built).

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/console_windows.h"
#include "windows/window_ui.h"

namespace torineo {

struct ConsoleAnswers {
    std::optional<std::string> openFile;  // what the open-file dialog chooses
    std::vector<std::string> terms;       // typed into the search tool's main window
};

class ConsoleUi : public WindowUi {
public:
    // `fileWait`: how long a file that another program holds is waited for
    // before it is tried again.
    ConsoleUi(ConsoleAnswers answers, std::ostream& out, std::chrono::milliseconds fileWait = std::chrono::seconds(10));

    void showMessage(const std::string& title, const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    bool askOkCancel(const std::string& title, const std::string& text) override;
    void showQuickMessage(const std::string& title, const std::string& text, int milliseconds) override;
    std::unique_ptr<ProgressWindow> openProgressWindow(const std::string& outputTitle, const std::string& windowTitle,
                                                       int pageSize) override;
    std::unique_ptr<BusyWindow> openBusyWindow(const std::string& windowTitle, const std::string& caption,
                                               const std::string& line) override;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                              const std::vector<FileTypeFilter>& filters) override;
    void processEvents() override {}
    StartWindowResult runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) override;
    std::unique_ptr<SearchMainWindow> openSearchMainWindow(const SearchMainWindowState& state) override;
    std::unique_ptr<InventToolWindow> openInventToolWindow(std::vector<InventListingRow> rows) override;
    std::unique_ptr<InventResultViewer> openInventResultViewer(std::unique_ptr<const ViewerRows> rows) override;
    std::unique_ptr<EditorWindow> openEditorWindow(const EditorLayout& layout) override;
    std::unique_ptr<ViewerWindow> openViewerWindow(const ViewerLayout& layout,
                                                   std::unique_ptr<const ViewerRows> rows) override;

private:
    ConsoleAnswers answers_;
    ConsoleLines lines_;
    std::chrono::milliseconds fileWait_;
    std::string heldFileMessage_;  // the last "file is open" popup, written once while it repeats
    bool logging_ = false;         // a popup of the error log itself is not logged again
    bool searchRunTaken_ = false;  // the terms were typed, or a resumed run stands for them
};

}  // namespace torineo
