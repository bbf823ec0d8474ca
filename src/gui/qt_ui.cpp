/*
 * Carries out the engine's requests to the user with Qt windows. Messages and questions go through
 * askWithButtons and come back once the user has answered, while each open method builds a new
 * window object and hands its ownership to the caller. Text crosses the border here or in the
 * window classes, from std::string to QString and back. The quick message is the one thing kept
 * between calls: quickMessage_ lets a later message find the window of an earlier one.
 */
#include "gui/qt_ui.h"

#include <QCoreApplication>

#include "gui/busy_window.h"
#include "gui/editor_dialog.h"
#include "gui/invent_result_viewer_dialog.h"
#include "gui/invent_tool_dialog.h"
#include "gui/message_box.h"
#include "gui/open_file_dialog.h"
#include "gui/progress_window.h"
#include "gui/search_tool_window.h"
#include "gui/start_window.h"
#include "gui/viewer_dialog.h"

namespace torineo {

void QtUi::showMessage(const std::string& title, const std::string& text) {
    askWithButtons(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// No is also the escape button, so closing the box without choosing counts as a refusal and gives
// false.
bool QtUi::askYesNo(const std::string& title, const std::string& text) {
    return askWithButtons(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

// As in askYesNo, closing the box takes the harmless branch: it answers Cancel, which gives false.
bool QtUi::askOkCancel(const std::string& title, const std::string& text) {
    return askWithButtons(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Cancel) == QMessageBox::Ok;
}

void QtUi::showQuickMessage(const std::string& title, const std::string& text, int milliseconds) {
    // Owned by itself: it closes and deletes itself while the caller goes on.
    if (quickMessage_.isNull()) quickMessage_ = new QuickMessage();
    // For a window still on screen this replaces the text and restarts the time: a 2000 ms message
    // sent 500 ms after another stays until 2500 ms.
    quickMessage_->showFor(title, text, milliseconds);
}

std::unique_ptr<ProgressWindow> QtUi::openProgressWindow(const std::string& outputTitle, const std::string& windowTitle,
                                                         int pageSize) {
    return std::make_unique<QtProgressWindow>(outputTitle, windowTitle, pageSize);
}

std::unique_ptr<BusyWindow> QtUi::openBusyWindow(const std::string& windowTitle, const std::string& caption,
                                                 const std::string& line) {
    return std::make_unique<QtBusyWindow>(windowTitle, caption, line);
}

std::optional<std::string> QtUi::chooseOpenFile(const std::string& title, const std::string& folder,
                                                const std::vector<FileTypeFilter>& filters) {
    const std::optional<QString> chosen =
        pickFileToOpen(QString::fromStdString(title), QString::fromStdString(folder), filters);
    // No choice stays distinct from an empty path: the caller gets nullopt.
    if (!chosen) return std::nullopt;
    return chosen->toStdString();
}

// Handles the events already pending and returns. Slots of open windows may run inside this call,
// so state they touch can differ afterwards.
void QtUi::processEvents() { QCoreApplication::processEvents(); }

StartWindowResult QtUi::runStartWindow(const std::string& title, const std::vector<std::string>& toolNames) {
    StartWindow window(title, toolNames);
    return window.run();
}

std::unique_ptr<SearchMainWindow> QtUi::openSearchMainWindow(const SearchMainWindowState& state) {
    return std::make_unique<QtSearchMainWindow>(state);
}

std::unique_ptr<InventToolWindow> QtUi::openInventToolWindow(std::vector<InventListingRow> rows) {
    return std::make_unique<QtInventToolWindow>(std::move(rows));
}

std::unique_ptr<InventResultViewer> QtUi::openInventResultViewer(std::unique_ptr<const ViewerRows> rows) {
    return std::make_unique<QtInventResultViewer>(std::move(rows));
}

std::unique_ptr<EditorWindow> QtUi::openEditorWindow(const EditorLayout& layout) {
    return std::make_unique<QtEditorWindow>(layout);
}

std::unique_ptr<ViewerWindow> QtUi::openViewerWindow(const ViewerLayout& layout,
                                                     std::unique_ptr<const ViewerRows> rows) {
    return std::make_unique<QtViewerWindow>(layout, std::move(rows));
}

}  // namespace torineo
