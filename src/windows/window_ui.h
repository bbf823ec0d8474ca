#pragma once
// The tools' windows the engine opens, on top of the small dialogs of
// core/ui.h: the start window, the search tool's main window, the inventory
// tool's window and result viewer, the settings editors and the file viewers.
// gui/ implements them with Qt, the console Ui of app/ for a run without
// windows; tests use a scripted one.

#include <memory>
#include <string>
#include <vector>

#include "core/ui.h"
#include "windows/editor_window.h"
#include "windows/invent_tool_window.h"
#include "windows/search_main_window.h"
#include "windows/viewer_window.h"

namespace torineo {

struct [[nodiscard]] StartWindowResult {
    bool executed = false;  // "実行" was pressed
    int toolKind = 0;       // 1 search tool, 2 inventory tool, 0 none
};

class WindowUi : public Ui {
public:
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

// The installed Ui's windows. Throws when no Ui is installed or the installed
// one opens no windows.
WindowUi& windowUi();

}  // namespace torineo
