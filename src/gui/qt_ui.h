/*
 * Gives the engine one object through which it shows messages, asks questions and opens its larger
 * windows. Calls that ask return the answer itself, whereas calls that open a window return an
 * owning pointer to an interface, so that the engine works with the window without knowing Qt. The
 * sole state is a guarded pointer, which turns null by itself when its widget is deleted.
 */
#pragma once
// The engine's Ui shown with Qt Widgets.

#include <QPointer>

#include "gui/quick_message.h"
#include "windows/window_ui.h"

namespace torineo {

class QtUi final : public WindowUi {
public:
    void showMessage(const std::string& title, const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    bool askOkCancel(const std::string& title, const std::string& text) override;
    // Returns without waiting for the message to vanish; the window's timer needs a running event
    // loop or processEvents() to close it.
    void showQuickMessage(const std::string& title, const std::string& text, int milliseconds) override;
    std::unique_ptr<ProgressWindow> openProgressWindow(const std::string& outputTitle, const std::string& windowTitle,
                                                       int pageSize) override;
    std::unique_ptr<BusyWindow> openBusyWindow(const std::string& windowTitle, const std::string& caption,
                                               const std::string& line) override;
    // The path chosen, or nullopt when the dialog ends without a file.
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                              const std::vector<FileTypeFilter>& filters) override;
    void processEvents() override;
    StartWindowResult runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) override;
    std::unique_ptr<SearchMainWindow> openSearchMainWindow(const SearchMainWindowState& state) override;
    std::unique_ptr<InventToolWindow> openInventToolWindow(std::vector<InventListingRow> rows) override;
    std::unique_ptr<InventResultViewer> openInventResultViewer(std::unique_ptr<const ViewerRows> rows) override;
    std::unique_ptr<EditorWindow> openEditorWindow(const EditorLayout& layout) override;
    std::unique_ptr<ViewerWindow> openViewerWindow(const ViewerLayout& layout,
                                                   std::unique_ptr<const ViewerRows> rows) override;

private:
    // The one on screen, if any; it deletes itself when it vanishes.
    QPointer<QuickMessage> quickMessage_;
};

}  // namespace torineo
