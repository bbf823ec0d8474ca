#pragma once
// Everything the engine asks of a person goes through this interface: popups,
// questions, quick messages, progress windows, the open-file dialog and the
// windows themselves. The Qt implementation lives in gui/; tests use a scripted one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/editor_window.h"
#include "core/invent_tool_window.h"
#include "core/search_main_window.h"
#include "core/viewer_window.h"

namespace torineo {

// A progress window. It is shown when first polled and closed by close() or
// when the object goes away.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // True after "Cancel" was pressed since the last call, and at every call
    // while the user has the window closed.
    virtual bool takeCancelRequest() = 0;
    // Whether takeCancelRequest() would now be true; takes nothing.
    virtual bool cancelPending() = 0;
    // The counter field shows `counter`; the bar is set to `value`.
    virtual void setProgress(const std::string& counter, int value) = 0;
    virtual void close() = 0;
};

// A window that says what the program is busy with while it takes no input:
// a caption and one line below it, no buttons. Shown and painted when it is
// opened; gone at close() or when the object goes away.
class BusyWindow {
public:
    virtual ~BusyWindow() = default;
    // Replaces the line; painted before the call returns.
    virtual void showLine(const std::string& line) = 0;
    virtual void close() = 0;
};

struct [[nodiscard]] StartWindowResult {
    bool executed = false;  // "実行" was pressed
    int toolKind = 0;       // 1 search tool, 2 inventory tool, 0 none
};

// One entry of a file dialog's type filter, e.g. {"テキストファイル", "*.txt"}.
struct FileTypeFilter {
    std::string label;
    std::string pattern;
};

class Ui {
public:
    virtual ~Ui() = default;

    // A modal message box with a single OK button.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    // True for "Yes"; "No" or closing the popup gives false.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    // True for "OK"; "Cancel" or closing the popup gives false.
    virtual bool askOkCancel(const std::string& title, const std::string& text) = 0;
    // A message that vanishes by itself after `milliseconds`; does not block.
    virtual void showQuickMessage(const std::string& title, const std::string& text, int milliseconds) = 0;
    // Throws when the window cannot be built.
    virtual std::unique_ptr<ProgressWindow> openProgressWindow(const std::string& outputTitle,
                                                               const std::string& windowTitle, int pageSize) = 0;
    // Opens a busy window titled `windowTitle` showing `caption` and `line`.
    // Throws when the window cannot be built.
    virtual std::unique_ptr<BusyWindow> openBusyWindow(const std::string& windowTitle, const std::string& caption,
                                                       const std::string& line) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                                      const std::vector<FileTypeFilter>& filters) = 0;
    // Lets windows repaint while the engine waits (network, pauses).
    virtual void processEvents() = 0;

    // The start window: runs until "実行" is pressed or the window is closed.
    // Throws when the window cannot be built.
    virtual StartWindowResult runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) = 0;

    // Opens the search tool's main window showing `state`. Throws when the
    // window cannot be built.
    virtual std::unique_ptr<SearchMainWindow> openSearchMainWindow(const SearchMainWindowState& state) = 0;

    // Opens the inventory tool's window showing `rows`. Throws when the
    // window cannot be built.
    virtual std::unique_ptr<InventToolWindow> openInventToolWindow(std::vector<InventListingRow> rows) = 0;
    // Opens the viewer of the inventory result file over its rows of eight
    // fields; the window asks only for the rows it shows. Throws when the
    // window cannot be built.
    virtual std::unique_ptr<InventResultViewer> openInventResultViewer(std::unique_ptr<const ViewerRows> rows) = 0;

    // Opens a settings editor laid out as `layout`, its grid empty. Throws
    // when the window cannot be built.
    virtual std::unique_ptr<EditorWindow> openEditorWindow(const EditorLayout& layout) = 0;

    // Opens a file viewer showing `rows` under the layout's headings; a row
    // may be shorter than the headings. Throws when the window cannot be built.
    virtual std::unique_ptr<ViewerWindow> openViewerWindow(const ViewerLayout& layout,
                                                           std::unique_ptr<const ViewerRows> rows) = 0;
};

// The process's Ui. Throws when none was installed.
Ui& ui();
bool uiInstalled();
// Installs the Ui the engine talks to (not owned); nullptr removes it.
void setUi(Ui* implementation);

}  // namespace torineo
