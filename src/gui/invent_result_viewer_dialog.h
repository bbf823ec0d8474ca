#pragma once
// The viewer of the inventory result file: its rows and the buttons "終了" and
// "削除". The table asks only for the rows on screen.

#include <QDialog>
#include <memory>

#include "gui/command_wait.h"
#include "windows/invent_tool_window.h"
#include "windows/viewer_window.h"

namespace torineo {

class InventResultViewerDialog : public QDialog {
    Q_OBJECT

public:
    explicit InventResultViewerDialog(std::unique_ptr<const ViewerRows> rows, QWidget* parent = nullptr);

    InventResultViewerCommand waitForEvent();
    void closeWindow();
    bool waitingForCommand() const { return wait_.waiting(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { give(InventResultViewerCommand::Closed); }

private:
    void give(InventResultViewerCommand command);

    CommandWait<InventResultViewerCommand> wait_;
};

class QtInventResultViewer final : public InventResultViewer {
public:
    explicit QtInventResultViewer(std::unique_ptr<const ViewerRows> rows)
        : window_(std::make_unique<InventResultViewerDialog>(std::move(rows))) {}
    InventResultViewerCommand waitForEvent() override { return window_->waitForEvent(); }
    void close() override { window_->closeWindow(); }

private:
    std::unique_ptr<InventResultViewerDialog> window_;
};

}  // namespace torineo
