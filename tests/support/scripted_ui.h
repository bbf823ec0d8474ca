#pragma once
// A Ui for tests: records everything shown and answers from queues.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "windows/window_ui.h"

namespace torineo::test {

// What the scripted main window shows; the steps below read and change it.
struct ScriptedMainWindowScreen {
    SearchConditionFields fields;
    std::string editText;
    std::vector<std::string> terms;
    std::vector<std::size_t> selectedRows;
    bool open = false;
};

// One user action in the main window: change what is on screen (typing,
// choosing, selecting), then give a command.
struct ScriptedMainWindowStep {
    std::function<void(ScriptedMainWindowScreen&)> edit;  // may be empty
    SearchMainCommand command = SearchMainCommand::Closed;
};

// What the scripted inventory window shows.
struct ScriptedInventWindowScreen {
    std::vector<InventListingRow> rows;
    bool open = false;
};

// What the scripted editor last opened shows.
struct ScriptedEditorScreen {
    EditorLayout layout;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fieldTexts;
    std::vector<std::string> fieldLabels;
    std::vector<std::size_t> selectedRows;
    bool open = false;
};

// One user action in an editor: type or select, then press a button.
struct ScriptedEditorStep {
    std::function<void(ScriptedEditorScreen&)> edit;  // may be empty
    EditorCommand command = EditorCommand::Closed;
};

// What the scripted viewer last opened shows.
struct ScriptedViewerScreen {
    ViewerLayout layout;
    std::vector<std::vector<std::string>> rows;
    bool open = false;
};

struct Shown {
    // "message", "yesno", "okcancel", "quick", "progress", "openfile", "start", "mainwindow",
    // "inventwindow", "inventviewer", "editor", "viewer"; "busy" (title and caption), "busy-line"
    // (each line it shows, the first one included) and "busy-closed"
    std::string kind;
    std::string title;
    std::string text;
};

class ScriptedUi : public WindowUi {
public:
    // Answers for askYesNo / askOkCancel, in order; an empty queue answers false.
    std::deque<bool> answers;
    // Answers for the start window; an empty queue closes it.
    std::deque<StartWindowResult> startAnswers;
    // Answers for the open-file dialog; an empty queue cancels.
    std::deque<std::string> chosenFiles;
    // Cancel requests handed out by progress windows at each poll, in order.
    std::deque<bool> cancelRequests;
    // Asked whenever a transfer that runs while a progress window is open looks
    // for a cancel: true presses "Cancel" then (the next poll takes it).
    std::function<bool()> cancelDuringTransfer;
    // Actions in the main window, in order; an empty queue uses the close box.
    std::deque<ScriptedMainWindowStep> mainWindowSteps;
    // The screen of the main window last opened, kept after it closed.
    ScriptedMainWindowScreen mainWindow;
    // Commands given in the inventory window, in order; an empty queue uses the close box.
    std::deque<InventToolCommand> inventWindowSteps;
    // The screen of the inventory window last opened, kept after it closed.
    ScriptedInventWindowScreen inventWindow;
    // Commands given in the inventory result viewer; an empty queue closes it.
    std::deque<InventResultViewerCommand> viewerSteps;
    // The rows the last inventory result viewer showed.
    std::vector<std::vector<std::string>> viewerRows;
    // Actions in editors, in order; an empty queue uses the close box.
    std::deque<ScriptedEditorStep> editorSteps;
    ScriptedEditorScreen editor;
    // Buttons pressed in viewers, in order; an empty queue uses the close box.
    std::deque<ViewerCommand> viewerCommands;
    ScriptedViewerScreen viewer;
    // When set, opening a progress window, the start window or the main window throws.
    bool failWindows = false;
    // When set, opening a busy window throws.
    bool failBusyWindow = false;
    // Called on every showMessage, e.g. to release a file a popup asks about.
    std::function<void(const Shown&)> onMessage;

    std::vector<Shown> shown;
    std::vector<std::string> progressSteps;       // counter texts, in order
    std::vector<FileTypeFilter> lastFileFilters;  // of the last open-file dialog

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
    void processEvents() override { ++eventPumps; }
    int eventPumps = 0;
    StartWindowResult runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) override;
    std::unique_ptr<SearchMainWindow> openSearchMainWindow(const SearchMainWindowState& state) override;
    std::unique_ptr<InventToolWindow> openInventToolWindow(std::vector<InventListingRow> rows) override;
    std::unique_ptr<InventResultViewer> openInventResultViewer(std::unique_ptr<const ViewerRows> rows) override;
    std::unique_ptr<EditorWindow> openEditorWindow(const EditorLayout& layout) override;
    std::unique_ptr<ViewerWindow> openViewerWindow(const ViewerLayout& layout,
                                                   std::unique_ptr<const ViewerRows> rows) override;

    // The shown entries of one kind.
    std::vector<Shown> shownOf(const std::string& kind) const;
};

// Installs a ScriptedUi for the life of the object.
class ScopedScriptedUi {
public:
    ScopedScriptedUi() { setUi(&ui); }
    ~ScopedScriptedUi() { setUi(nullptr); }
    ScriptedUi ui;
};

}  // namespace torineo::test
