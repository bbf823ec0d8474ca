/*
 * Shows the rows of an inventory result in a fixed-size modal window and hands the engine one
 * command per wait. The buttons and the close box meet in give(), which counts only while
 * waitForEvent() runs. A button leaves the window on screen until closeWindow() hides it, while
 * the close box also marks it closed for later waits.
 */
#include "gui/invent_result_viewer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/theme.h"
#include "gui/viewer_dialog.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 913;
constexpr int WINDOW_HEIGHT = 530;
constexpr int COLUMN_CHARACTERS = 10;
constexpr int VISIBLE_ROWS = 24;
constexpr int BUTTON_CHARACTERS = 10;

}  // namespace

InventResultViewerDialog::InventResultViewerDialog(std::unique_ptr<const ViewerRows> rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("inventResultViewer");
    setWindowTitle(QStringLiteral("表示"));
    setFont(uiFont());
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowModality(Qt::ApplicationModal);

    auto* caption = new QLabel(QStringLiteral("検索結果ファイル"), this);
    caption->setObjectName("viewerCaption");
    styleWidget(*caption, BLUE_CAPTION_STYLE);

    auto* table = new QTableView(this);
    table->setObjectName("resultTable");
    // The headings stand in the order of the cells in each row. The model takes over the rows, and
    // the table, as its parent, deletes it.
    table->setModel(new ViewerModel({"status", "出品者SKU", "ASIN", "価格", "数量", "発送までの日数", "結果", "備考"},
                                    std::move(rows), table));
    setUpGrid(*table, false);
    setColumnWidths(*table, COLUMN_CHARACTERS);

    const auto button = [this](const QString& text, const QString& name, InventResultViewerCommand command) {
        QPushButton* pushButton = windowButton(text, name, this, BUTTON_CHARACTERS);
        connect(pushButton, &QPushButton::clicked, this, [this, command] { give(command); });
        return pushButton;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Gives the same command as the close box, so the engine has just two cases to handle.
    buttons->addWidget(button(QStringLiteral("終了"), "quitButton", InventResultViewerCommand::Closed));
    buttons->addWidget(button(QStringLiteral("削除"), "deleteButton", InventResultViewerCommand::Delete));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    fitRows(*table, VISIBLE_ROWS);
    show();
}

InventResultViewerCommand InventResultViewerDialog::waitForEvent() {
    // With the window gone nothing could end a new loop.
    if (wait_.closed()) return InventResultViewerCommand::Closed;
    return wait_.wait();
}

void InventResultViewerDialog::give(InventResultViewerCommand command) {
    wait_.give([&] { return command; });
}

void InventResultViewerDialog::closeWindow() {
    wait_.markClosed();
    // Hiding skips closeEvent(), so no command is given.
    hide();
}

void InventResultViewerDialog::closeEvent(QCloseEvent* event) {
    // Keeps the close on record even when give() drops the command because no wait is running.
    wait_.markClosed();
    give(InventResultViewerCommand::Closed);
    event->accept();
}

}  // namespace torineo
