/*
 * Plays the user's part in tests without a display. Dialogs and window openings are logged in
 * `shown`, and their answers come from the front of queues the test filled beforehand. Opening a
 * window resets the matching screen data in ScriptedUi and returns a small object that refers back
 * to it, so screens and log stay readable after the window is gone, but no window may outlive its
 * ScriptedUi. A queue that has run dry gives the refusing answer (false, no file or Closed), so an
 * event loop under test ends instead of hanging.
 */
#include "support/scripted_ui.h"

#include <stdexcept>

namespace torineo::test {

namespace {

// An empty queue counts as a no: with {true} queued, the first call returns true and the second
// false.
bool takeFront(std::deque<bool>& queue) {
    if (queue.empty()) return false;
    const bool front = queue.front();
    queue.pop_front();
    return front;
}

// Every row, as a table showing them all would ask for them.
std::vector<std::vector<std::string>> allRows(const ViewerRows& rows) {
    // The copy stays readable after the opener's row source has been destroyed.
    std::vector<std::vector<std::string>> all;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) all.push_back(rows.row(row));
    return all;
}

// Cancels have two sources: the cancelRequests queue, read at a poll, and the cancelDuringTransfer
// callback, asked while a transfer runs. A press seen by cancelPending is remembered until
// takeCancelRequest consumes it.
class ScriptedProgressWindow : public ProgressWindow {
public:
    explicit ScriptedProgressWindow(ScriptedUi& owner) : owner_(owner) {}
    bool takeCancelRequest() override {
        // A remembered press goes first and leaves the queue alone: with a press pending and
        // {false} queued, one poll returns true and the next takes the false.
        if (!pressedDuringTransfer_) return takeFront(owner_.cancelRequests);
        pressedDuringTransfer_ = false;
        return true;
    }
    bool cancelPending() override {
        // After a press the callback is not asked again until a poll has taken it, so repeated
        // looks during a transfer agree.
        if (!pressedDuringTransfer_ && owner_.cancelDuringTransfer)
            pressedDuringTransfer_ = owner_.cancelDuringTransfer();
        return pressedDuringTransfer_;
    }
    void setProgress(const std::string& counter, int /*value*/) override { owner_.progressSteps.push_back(counter); }
    // Logs each call without a guard, so the number of entries tells how often the window was
    // closed.
    void close() override { owner_.shown.push_back({"progress-closed", {}, {}}); }

private:
    ScriptedUi& owner_;
    bool pressedDuringTransfer_ = false;
};

// Records its lines as "busy-line" and its end as "busy-closed".
class ScriptedBusyWindow : public BusyWindow {
public:
    explicit ScriptedBusyWindow(ScriptedUi& owner) : owner_(owner) {}
    // Closing here logs "busy-closed" even when the code under test leaves by an exception or
    // simply drops the window.
    ~ScriptedBusyWindow() override { close(); }
    // A copy would have its own closed_ and log a second end from its destructor.
    ScriptedBusyWindow(const ScriptedBusyWindow&) = delete;
    ScriptedBusyWindow& operator=(const ScriptedBusyWindow&) = delete;
    void showLine(const std::string& line) override { owner_.shown.push_back({"busy-line", {}, line}); }
    void close() override {
        // The destructor runs close() again after an explicit one; the flag keeps it to one entry
        // per window.
        if (closed_) return;
        closed_ = true;
        owner_.shown.push_back({"busy-closed", {}, {}});
    }

private:
    ScriptedUi& owner_;
    bool closed_ = false;
};

// Keeps its whole state in owner_.mainWindow. Dropping the object logs nothing and leaves `open`
// as it was.
class ScriptedMainWindow : public SearchMainWindow {
public:
    explicit ScriptedMainWindow(ScriptedUi& owner) : owner_(owner) {}

    SearchMainWindowEvent waitForEvent() override {
        ScriptedMainWindowScreen& screen = owner_.mainWindow;
        // Closed is the default for an empty queue and for a window that is no longer open; in the
        // second case the remaining steps stay queued.
        SearchMainCommand command = SearchMainCommand::Closed;
        if (screen.open && !owner_.mainWindowSteps.empty()) {
            // Copied, not referenced, because pop_front destroys the queued step before its edit
            // runs.
            const ScriptedMainWindowStep step = owner_.mainWindowSteps.front();
            owner_.mainWindowSteps.pop_front();
            // The edit runs before the event is built, so the event carries what the user has just
            // typed or selected.
            if (step.edit) step.edit(screen);
            command = step.command;
        }
        // A close by the user is not logged, and a later close() then returns early.
        // "mainwindow-closed" therefore always marks a close by the program.
        if (command == SearchMainCommand::Closed) screen.open = false;
        return {command, screen.fields, screen.editText, screen.selectedRows};
    }
    void showTerms(const std::vector<std::string>& terms) override {
        owner_.mainWindow.terms = terms;
        // The selected row numbers referred to the old list, so they go with it.
        owner_.mainWindow.selectedRows.clear();
    }
    void clearEditBox() override { owner_.mainWindow.editText.clear(); }
    void close() override {
        if (!owner_.mainWindow.open) return;
        owner_.mainWindow.open = false;
        owner_.shown.push_back({"mainwindow-closed", {}, {}});
    }

private:
    ScriptedUi& owner_;
};

class ScriptedInventWindow : public InventToolWindow {
public:
    explicit ScriptedInventWindow(ScriptedUi& owner) : owner_(owner) {}

    // Follows the main window's rules, except that a step is a bare command with no edit of the
    // screen.
    InventToolCommand waitForEvent() override {
        InventToolCommand command = InventToolCommand::Closed;
        if (owner_.inventWindow.open && !owner_.inventWindowSteps.empty()) {
            command = owner_.inventWindowSteps.front();
            owner_.inventWindowSteps.pop_front();
        }
        if (command == InventToolCommand::Closed) owner_.inventWindow.open = false;
        return command;
    }
    void showListings(std::vector<InventListingRow> rows) override { owner_.inventWindow.rows = std::move(rows); }
    void close() override {
        // Nothing is logged if the close box or an earlier call has already ended the window.
        if (!owner_.inventWindow.open) return;
        owner_.inventWindow.open = false;
        owner_.shown.push_back({"inventwindow-closed", {}, {}});
    }

private:
    ScriptedUi& owner_;
};

class ScriptedEditorWindow : public EditorWindow {
public:
    explicit ScriptedEditorWindow(ScriptedUi& owner) : owner_(owner) {}

    EditorEvent waitForEvent() override {
        ScriptedEditorScreen& screen = owner_.editor;
        EditorCommand command = EditorCommand::Closed;
        if (screen.open && !owner_.editorSteps.empty()) {
            const ScriptedEditorStep step = owner_.editorSteps.front();
            owner_.editorSteps.pop_front();
            // The edit changes the live screen, so typed text is in this event and stays for later
            // ones until a step or the program replaces it.
            if (step.edit) step.edit(screen);
            command = step.command;
        }
        if (command == EditorCommand::Closed) screen.open = false;
        return {command, screen.fieldTexts, screen.selectedRows};
    }
    void showRows(const std::vector<std::vector<std::string>>& rows) override {
        owner_.editor.rows = rows;
        // A selection made in the old rows could point at other rows, or past the end, in the new
        // ones.
        owner_.editor.selectedRows.clear();
    }
    void setFieldText(std::size_t field, const std::string& text) override {
        // A field number outside the layout throws std::out_of_range: with two fields, 0 and 1 are
        // valid and 2 throws.
        owner_.editor.fieldTexts.at(field) = text;
    }
    void setFieldLabel(std::size_t field, const std::string& label) override {
        owner_.editor.fieldLabels.at(field) = label;
    }
    void close() override {
        if (!owner_.editor.open) return;
        owner_.editor.open = false;
        owner_.shown.push_back({"editor-closed", {}, {}});
    }

private:
    ScriptedUi& owner_;
};

// Has no open flag, unlike the other event windows: queued commands are still handed out after a
// close, and each close() is logged.
class ScriptedResultViewer : public InventResultViewer {
public:
    explicit ScriptedResultViewer(ScriptedUi& owner) : owner_(owner) {}
    InventResultViewerCommand waitForEvent() override {
        if (owner_.viewerSteps.empty()) return InventResultViewerCommand::Closed;
        const InventResultViewerCommand command = owner_.viewerSteps.front();
        owner_.viewerSteps.pop_front();
        return command;
    }
    void close() override { owner_.shown.push_back({"inventviewer-closed", {}, {}}); }

private:
    ScriptedUi& owner_;
};

class ScriptedViewerWindow : public ViewerWindow {
public:
    explicit ScriptedViewerWindow(ScriptedUi& owner) : owner_(owner) {}

    ViewerCommand waitForEvent() override {
        ViewerCommand command = ViewerCommand::Closed;
        // Once this viewer is closed it takes no more commands, so the rest of the queue is left
        // for the next viewer opened.
        if (owner_.viewer.open && !owner_.viewerCommands.empty()) {
            command = owner_.viewerCommands.front();
            owner_.viewerCommands.pop_front();
        }
        // Other commands leave the viewer open; the program has to call close() to end it.
        if (command == ViewerCommand::Closed) owner_.viewer.open = false;
        return command;
    }
    void close() override {
        if (!owner_.viewer.open) return;
        owner_.viewer.open = false;
        owner_.shown.push_back({"viewer-closed", {}, {}});
    }

private:
    ScriptedUi& owner_;
};

}  // namespace

void ScriptedUi::showMessage(const std::string& title, const std::string& text) {
    shown.push_back({"message", title, text});
    // The callback runs after the entry is logged. It gets a reference into `shown`, which is no
    // longer valid once something else is appended there.
    if (onMessage) onMessage(shown.back());
}

// Shares the `answers` queue with askOkCancel, so replies must be queued in the order the
// questions come, whatever their kind.
bool ScriptedUi::askYesNo(const std::string& title, const std::string& text) {
    shown.push_back({"yesno", title, text});
    return takeFront(answers);
}

bool ScriptedUi::askOkCancel(const std::string& title, const std::string& text) {
    shown.push_back({"okcancel", title, text});
    return takeFront(answers);
}

// Returns at once, so tests do not wait for the display time.
void ScriptedUi::showQuickMessage(const std::string& title, const std::string& text, int /*milliseconds*/) {
    shown.push_back({"quick", title, text});
}

std::unique_ptr<ProgressWindow> ScriptedUi::openProgressWindow(const std::string& outputTitle,
                                                               const std::string& windowTitle, int pageSize) {
    // Throws before logging, so a failed opening leaves no "progress" entry.
    if (failWindows) throw std::runtime_error("progress window cannot be built");
    // The text joins output title and page size: "Loading" with a page size of 2 gives
    // "Loading/2".
    shown.push_back({"progress", windowTitle, outputTitle + "/" + std::to_string(pageSize)});
    return std::make_unique<ScriptedProgressWindow>(*this);
}

std::unique_ptr<BusyWindow> ScriptedUi::openBusyWindow(const std::string& windowTitle, const std::string& caption,
                                                       const std::string& line) {
    // A separate flag lets a test fail the busy window while the others still open, or the other
    // way round.
    if (failBusyWindow) throw std::runtime_error("busy window cannot be built");
    shown.push_back({"busy", windowTitle, caption});
    // Logged as showLine would log it, so the "busy-line" entries hold the full sequence of lines.
    shown.push_back({"busy-line", {}, line});
    return std::make_unique<ScriptedBusyWindow>(*this);
}

std::optional<std::string> ScriptedUi::chooseOpenFile(const std::string& title, const std::string& folder,
                                                      const std::vector<FileTypeFilter>& filters) {
    shown.push_back({"openfile", title, folder});
    // Kept before the queue is looked at, so a test can check the filters of a cancelled dialog
    // too.
    lastFileFilters = filters;
    if (chosenFiles.empty()) return std::nullopt;
    std::string chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}

StartWindowResult ScriptedUi::runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) {
    if (failWindows) throw std::runtime_error("start window cannot be built");
    std::string names;
    // The names are joined into one text: {"A", "B"} becomes "A|B".
    for (const std::string& name : toolNames) names += (names.empty() ? "" : "|") + name;
    shown.push_back({"start", title, names});
    if (startAnswers.empty()) return {};
    const StartWindowResult answer = startAnswers.front();
    startAnswers.pop_front();
    return answer;
}

std::unique_ptr<SearchMainWindow> ScriptedUi::openSearchMainWindow(const SearchMainWindowState& state) {
    if (failWindows) throw std::runtime_error("main window cannot be built");
    // Replaces the whole screen, so nothing typed or selected in an earlier main window carries
    // over. The empty braces are the edit box and the selection.
    mainWindow = {state.fields, {}, state.terms, {}, true};
    shown.push_back({"mainwindow", {}, {}});
    return std::make_unique<ScriptedMainWindow>(*this);
}

std::unique_ptr<InventToolWindow> ScriptedUi::openInventToolWindow(std::vector<InventListingRow> rows) {
    if (failWindows) throw std::runtime_error("inventory window cannot be built");
    inventWindow = {std::move(rows), true};
    shown.push_back({"inventwindow", {}, {}});
    return std::make_unique<ScriptedInventWindow>(*this);
}

std::unique_ptr<InventResultViewer> ScriptedUi::openInventResultViewer(std::unique_ptr<const ViewerRows> rows) {
    if (failWindows) throw std::runtime_error("viewer cannot be built");
    // Read in full now, since the row source does not outlive this call.
    viewerRows = allRows(*rows);
    shown.push_back({"inventviewer", {}, {}});
    return std::make_unique<ScriptedResultViewer>(*this);
}

std::unique_ptr<EditorWindow> ScriptedUi::openEditorWindow(const EditorLayout& layout) {
    if (failWindows) throw std::runtime_error("editor cannot be built");
    // The table starts empty and is filled by showRows.
    editor = {layout, {}, {}, {}, {}, true};
    // Texts and labels are added in layout order, so the index that setFieldText and setFieldLabel
    // take is the field's position in the layout.
    for (const EditorField& field : layout.fields) {
        editor.fieldTexts.push_back(field.text);
        editor.fieldLabels.push_back(field.label);
    }
    shown.push_back({"editor", layout.title, layout.heading});
    return std::make_unique<ScriptedEditorWindow>(*this);
}

std::unique_ptr<ViewerWindow> ScriptedUi::openViewerWindow(const ViewerLayout& layout,
                                                           std::unique_ptr<const ViewerRows> rows) {
    if (failWindows) throw std::runtime_error("viewer cannot be built");
    // Reopening replaces layout and rows together and sets `open`, so a viewer closed earlier does
    // not block the next one's commands.
    viewer = {layout, allRows(*rows), true};
    shown.push_back({"viewer", layout.caption, {}});
    return std::make_unique<ScriptedViewerWindow>(*this);
}

// Returns copies in the order shown, which stay valid while later calls add to `shown`.
std::vector<Shown> ScriptedUi::shownOf(const std::string& kind) const {
    std::vector<Shown> matching;
    for (const Shown& entry : shown) {
        if (entry.kind == kind) matching.push_back(entry);
    }
    return matching;
}

}  // namespace torineo::test
