#include "gui/invent_result_viewer_dialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/theme.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 913;
constexpr int WINDOW_HEIGHT = 530;
constexpr int COLUMN_CHARACTERS = 10;
constexpr int VISIBLE_ROWS = 24;
constexpr int BUTTON_CHARACTERS = 10;

const char* const CAPTION_STYLE = "QLabel { color: #0070C0; }";
const char* const TABLE_HEADER_STYLE =
    "QHeaderView::section { color: #0000ff; background-color: #cccccc; border: 1px solid #a0a0a0; padding: 0 2px; }";

}  // namespace

InventResultViewerDialog::InventResultViewerDialog(const std::vector<std::vector<std::string>>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName("inventResultViewer");
    setWindowTitle(QStringLiteral("表示"));
    setFont(uiFont());
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowModality(Qt::ApplicationModal);

    auto* caption = new QLabel(QStringLiteral("検索結果ファイル"), this);
    caption->setObjectName("viewerCaption");
    caption->setStyleSheet(CAPTION_STYLE);
    caption->setFont(uiFont());

    const QStringList headings = {"status", "出品者SKU", "ASIN", "価格", "数量", "発送までの日数", "結果", "備考"};
    auto* table = new QTableWidget(int(rows.size()), int(headings.size()), this);
    table->setObjectName("resultTable");
    table->setHorizontalHeaderLabels(headings);
    table->setStyleSheet(TABLE_HEADER_STYLE);
    table->setFont(uiFont());
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    const int rowHeight = table->fontMetrics().height();
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    const int columnWidth = charactersWide(table->font(), COLUMN_CHARACTERS);
    for (int column = 0; column < headings.size(); ++column) table->setColumnWidth(column, columnWidth);
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + VISIBLE_ROWS * rowHeight +
                          2 * table->frameWidth());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            table->setItem(int(row), int(column), new QTableWidgetItem(QString::fromStdString(rows[row][column])));
        }
    }

    const auto button = [this](const QString& text, const QString& name, InventResultViewerCommand command) {
        auto* pushButton = new QPushButton(text, this);
        pushButton->setObjectName(name);
        pushButton->setFixedWidth(charactersWide(pushButton->font(), BUTTON_CHARACTERS));
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, [this, command] { give(command); });
        return pushButton;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(QStringLiteral("終了"), "quitButton", InventResultViewerCommand::Closed));
    buttons->addWidget(button(QStringLiteral("削除"), "deleteButton", InventResultViewerCommand::Delete));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(table);
    layout->addLayout(buttons);
    layout->addStretch();
    show();
}

InventResultViewerCommand InventResultViewerDialog::waitForEvent() {
    if (closed_) return InventResultViewerCommand::Closed;
    command_.reset();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    return *command_;
}

void InventResultViewerDialog::give(InventResultViewerCommand command) {
    if (loop_ == nullptr || command_) return;
    command_ = command;
    loop_->quit();
}

void InventResultViewerDialog::closeWindow() {
    closed_ = true;
    hide();
}

void InventResultViewerDialog::closeEvent(QCloseEvent* event) {
    closed_ = true;
    give(InventResultViewerCommand::Closed);
    event->accept();
}

}  // namespace torineo
