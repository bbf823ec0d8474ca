#pragma once
// The inventory tool's window: the loaded listings and the commands. The
// table draws only the listings on screen, so a large report shows at once.

#include <QDialog>
#include <memory>
#include <vector>

#include "gui/command_wait.h"
#include "windows/invent_tool_window.h"

class QTableView;

namespace torineo {

class ViewerModel;

class InventToolDialog : public QDialog {
    Q_OBJECT

public:
    explicit InventToolDialog(std::vector<InventListingRow> rows, QWidget* parent = nullptr);

    // Runs the window's own loop until a command is given or the close box
    // is used; after the close box every call gives Closed at once.
    InventToolCommand waitForEvent();
    void showListings(std::vector<InventListingRow> rows);
    // Hides the window; unlike the close box this is no event.
    void closeWindow();
    bool waitingForCommand() const { return wait_.waiting(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape would end the whole tool; only the close box and "終了" do.
    void reject() override {}

private:
    void give(InventToolCommand command);

    QTableView* listings_ = nullptr;
    ViewerModel* model_ = nullptr;
    CommandWait<InventToolCommand> wait_;
};

// The engine's handle on the window.
class QtInventToolWindow final : public InventToolWindow {
public:
    explicit QtInventToolWindow(std::vector<InventListingRow> rows);

    InventToolCommand waitForEvent() override { return window_->waitForEvent(); }
    void showListings(std::vector<InventListingRow> rows) override { window_->showListings(std::move(rows)); }
    void close() override { window_->closeWindow(); }

private:
    std::unique_ptr<InventToolDialog> window_;
};

}  // namespace torineo
