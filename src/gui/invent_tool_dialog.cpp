#include "gui/invent_tool_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/constants.h"
#include "gui/theme.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 960;
constexpr int WINDOW_HEIGHT = 550;
constexpr int COLUMN_CHARACTERS = 20;
constexpr int COLUMNS = 4;
constexpr int VISIBLE_ROWS = 24;
// Row numbers up to 99999.
constexpr int ROW_NUMBER_CHARACTERS = 5;
constexpr int BUTTON_CHARACTERS = 10;
constexpr int MARGIN = 8;
constexpr int SPACING = 4;

QTableWidgetItem* centred(const std::string& text) {
    auto* item = new QTableWidgetItem(qText(text));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

InventToolDialog::InventToolDialog(const std::vector<InventListingRow>& rows, QWidget* parent) : QDialog(parent) {
    setObjectName("inventToolWindow");
    setWindowTitle(QString::fromUtf8(INVENT_TOOL.data(), qsizetype(INVENT_TOOL.size())));
    setFont(uiFont());
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowModality(Qt::ApplicationModal);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    const auto addCommand = [this](QMenu* menu, const QString& text, const QString& name, InventToolCommand command) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, command] { give(command); });
    };
    QMenu* fileMenu = menuBar->addMenu(QStringLiteral("&ファイル"));
    fileMenu->setObjectName("fileMenu");
    addCommand(fileMenu, QStringLiteral("読込"), "loadAction", InventToolCommand::Load);
    fileMenu->addSeparator();
    addCommand(fileMenu, QStringLiteral("ツール切替"), "changeToolAction", InventToolCommand::ChangeTool);
    fileMenu->addSeparator();
    addCommand(fileMenu, QStringLiteral("終了"), "quitAction", InventToolCommand::Quit);
    QMenu* viewMenu = menuBar->addMenu(QStringLiteral("&表示"));
    viewMenu->setObjectName("viewMenu");
    addCommand(viewMenu, QStringLiteral("出稿ファイル"), "advertFileAction", InventToolCommand::ShowAdvertFile);
    viewMenu->addSeparator();
    addCommand(viewMenu, QStringLiteral("検索結果ファイル"), "resultFileAction", InventToolCommand::ShowResultFile);
    addCommand(viewMenu, QStringLiteral("エラーログファイル"), "errorLogAction", InventToolCommand::ShowErrorLog);

    auto* heading = new QLabel(QStringLiteral("在庫管理ツール"), this);
    heading->setObjectName("heading");
    heading->setFont(uiFont(HEADING_FONT_SIZE));
    heading->setAlignment(Qt::AlignCenter);

    auto* caption = new QLabel(QStringLiteral("出品レポート"), this);
    caption->setObjectName("listingCaption");
    styleWidget(*caption, BLUE_CAPTION_STYLE);
    caption->setAlignment(Qt::AlignCenter);

    listings_ = new QTableWidget(0, COLUMNS, this);
    listings_->setObjectName("listingTable");
    listings_->setHorizontalHeaderLabels(
        {QStringLiteral("出品者SKU"), QStringLiteral("商品ID(ASIN)"), QStringLiteral("価格"), QStringLiteral("数量")});
    setUpGrid(*listings_, true);
    listings_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setColumnWidths(*listings_, COLUMN_CHARACTERS);
    // As wide as its columns, so that all four show side by side.
    listings_->verticalHeader()->setFixedWidth(charactersWide(listings_->font(), ROW_NUMBER_CHARACTERS));
    int columnsWide = 0;
    for (int column = 0; column < COLUMNS; ++column) columnsWide += listings_->columnWidth(column);
    listings_->setFixedWidth(listings_->verticalHeader()->width() + columnsWide + 2 * listings_->frameWidth() +
                             listings_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    const auto button = [this](const QString& text, const QString& name, InventToolCommand command) {
        QPushButton* pushButton = windowButton(text, name, this, BUTTON_CHARACTERS);
        connect(pushButton, &QPushButton::clicked, this, [this, command] { give(command); });
        return pushButton;
    };
    auto* loadButton = button(QStringLiteral("読込"), "loadButton", InventToolCommand::Load);
    auto* switchButton = button(QStringLiteral("切替"), "changeToolButton", InventToolCommand::ChangeTool);
    auto* runButton = button(QStringLiteral("実行"), "runButton", InventToolCommand::Run);
    styleWidget(*switchButton, GREEN_BUTTON_STYLE);
    styleWidget(*runButton, BLUE_BUTTON_STYLE);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loadButton);
    buttons->addWidget(switchButton);
    buttons->addWidget(runButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(MARGIN, SPACING, MARGIN, SPACING);
    layout->setSpacing(SPACING);
    layout->setMenuBar(menuBar);
    layout->addWidget(heading);
    layout->addWidget(caption);
    layout->addWidget(listings_, 1, Qt::AlignHCenter);
    layout->addLayout(buttons);
    fitRows(*listings_, VISIBLE_ROWS);

    showListings(rows);
    show();
}

InventToolCommand InventToolDialog::waitForEvent() {
    if (wait_.closed()) return InventToolCommand::Closed;
    return wait_.wait();
}

void InventToolDialog::give(InventToolCommand command) {
    wait_.give([&] { return command; });
}

void InventToolDialog::showListings(const std::vector<InventListingRow>& rows) {
    listings_->clearSelection();
    listings_->setRowCount(int(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int r = int(row);
        listings_->setItem(r, 0, centred(rows[row].sku));
        listings_->setItem(r, 1, centred(rows[row].asin));
        listings_->setItem(r, 2, centred(rows[row].price));
        listings_->setItem(r, 3, centred(rows[row].quantity));
    }
}

void InventToolDialog::closeWindow() {
    wait_.markClosed();
    hide();
}

void InventToolDialog::closeEvent(QCloseEvent* event) {
    wait_.markClosed();
    give(InventToolCommand::Closed);
    event->accept();
}

QtInventToolWindow::QtInventToolWindow(const std::vector<InventListingRow>& rows)
    : window_(std::make_unique<InventToolDialog>(rows)) {}

}  // namespace torineo
