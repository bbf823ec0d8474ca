#pragma once
// The window of every file viewer: caption, table and the buttons "終了" and
// "削除". The table asks its model only for the rows on screen, so large
// files show at once.

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "gui/command_wait.h"
#include "windows/viewer_window.h"

class QTableView;

namespace torineo {

// The table's rows as the engine keeps them: a row is asked for when the
// view paints it, and the last one asked for is kept, as the view asks for
// a row's cells one after another.
class ViewerModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ViewerModel(std::vector<std::string> headings, std::unique_ptr<const ViewerRows> rows, QObject* parent = nullptr,
                Qt::Alignment cellAlignment = Qt::AlignLeft | Qt::AlignVCenter);

    // Shows `rows` in place of the rows shown; the selection goes with them.
    void setRows(std::unique_ptr<const ViewerRows> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void take(std::unique_ptr<const ViewerRows> rows);
    const std::vector<std::string>& fieldsOf(int row) const;

    std::vector<std::string> headings_;
    Qt::Alignment cellAlignment_;
    std::unique_ptr<const ViewerRows> rows_;
    int rowCount_ = 0;
    int columns_ = 0;
    mutable int cachedRow_ = -1;
    mutable std::vector<std::string> cachedFields_;
};

class ViewerDialog : public QDialog {
    Q_OBJECT

public:
    ViewerDialog(const ViewerLayout& layout, std::unique_ptr<const ViewerRows> rows, QWidget* parent = nullptr);

    ViewerCommand waitForEvent();
    void closeWindow();
    bool waitingForCommand() const { return wait_.waiting(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    void give(ViewerCommand command);

    CommandWait<ViewerCommand> wait_;
};

class QtViewerWindow final : public ViewerWindow {
public:
    QtViewerWindow(const ViewerLayout& layout, std::unique_ptr<const ViewerRows> rows)
        : window_(std::make_unique<ViewerDialog>(layout, std::move(rows))) {}

    ViewerCommand waitForEvent() override { return window_->waitForEvent(); }
    void close() override { window_->closeWindow(); }

private:
    std::unique_ptr<ViewerDialog> window_;
};

}  // namespace torineo
