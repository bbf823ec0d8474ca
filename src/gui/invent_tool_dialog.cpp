/*
 * Shows the listings in a table and turns menu entries and buttons into InventToolCommands for the
 * engine. No command is carried out here: give() ends the running waitForEvent(), the engine acts
 * on the result, and showListings() puts new rows into the same table. ListingRows stands between
 * the engine's vector and the table's model, which reads rows through the ViewerRows interface.
 * Commands given while the engine is not waiting are dropped, but a close is remembered.
 */
#include "gui/invent_tool_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/constants.h"
#include "gui/theme.h"
#include "gui/viewer_dialog.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 960;
constexpr int WINDOW_HEIGHT = 550;
constexpr int COLUMN_CHARACTERS = 20;
// Has to agree with the cells ListingRows::row() returns and with the headings given to the model;
// the table's width is summed over it too.
constexpr int COLUMNS = 4;
constexpr int VISIBLE_ROWS = 24;
// Row numbers up to 99999.
constexpr int ROW_NUMBER_CHARACTERS = 5;
constexpr int BUTTON_CHARACTERS = 10;
constexpr int MARGIN = 8;
constexpr int SPACING = 4;

// The listings as the table's rows, kept as the engine handed them over.
class ListingRows final : public ViewerRows {
public:
    explicit ListingRows(std::vector<InventListingRow> rows) : rows_(std::move(rows)) {}

    std::size_t rowCount() const override { return rows_.size(); }
    std::size_t columnCount() const override { return COLUMNS; }
    // Builds the cells anew on each call, in the order of the table's headings. The index must be
    // below rowCount().
    std::vector<std::string> row(std::size_t index) const override {
        const InventListingRow& listing = rows_[index];
        return {listing.sku, listing.asin, listing.price, listing.quantity};
    }

private:
    std::vector<InventListingRow> rows_;
};

}  // namespace

InventToolDialog::InventToolDialog(std::vector<InventListingRow> rows, QWidget* parent) : QDialog(parent) {
    setObjectName("inventToolWindow");
    // The size is passed along with the data, so the conversion does not depend on a terminating
    // zero.
    setWindowTitle(QString::fromUtf8(INVENT_TOOL.data(), qsizetype(INVENT_TOOL.size())));
    setFont(uiFont());
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    setWindowModality(Qt::ApplicationModal);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // Adds one menu entry that gives `command`. The lambda holds its own copy, because the
    // parameter is gone when the entry is chosen; with the dialog as context, the connection ends
    // when the dialog is destroyed.
    const auto addCommand = [this](QMenu* menu, const QString& text, const QString& name, InventToolCommand command) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, command] { give(command); });
    };
    // The & is not shown as such; Qt takes the character after it as the menu's shortcut key.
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

    listings_ = new QTableView(this);
    listings_->setObjectName("listingTable");
    // Kept in a member because showListings() later swaps the rows inside this model; the view is
    // its parent and deletes it.
    model_ = new ViewerModel({"出品者SKU", "商品ID(ASIN)", "価格", "数量"},
                             std::make_unique<ListingRows>(std::move(rows)), listings_, Qt::AlignCenter);
    listings_->setModel(model_);
    setUpGrid(*listings_, true);
    listings_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    listings_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The columns exist only once the model is set, and their widths must be final before they are
    // added up below.
    setColumnWidths(*listings_, COLUMN_CHARACTERS);
    // As wide as its columns, so that all four show side by side.
    listings_->verticalHeader()->setFixedWidth(charactersWide(listings_->font(), ROW_NUMBER_CHARACTERS));
    // A row header of 45, four columns of 160, a frame of 1 on each side and a scroll bar of 16
    // give 45 + 640 + 2 + 16 = 703. The scroll bar's width is always counted in, so its appearance
    // does not cover part of the last column.
    int columnsWide = 0;
    for (int column = 0; column < COLUMNS; ++column) columnsWide += listings_->columnWidth(column);
    listings_->setFixedWidth(listings_->verticalHeader()->width() + columnsWide + 2 * listings_->frameWidth() +
                             listings_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    const auto button = [this](const QString& text, const QString& name, InventToolCommand command) {
        QPushButton* pushButton = windowButton(text, name, this, BUTTON_CHARACTERS);
        connect(pushButton, &QPushButton::clicked, this, [this, command] { give(command); });
        return pushButton;
    };
    // Loading and switching tools give the same commands as their menu entries; running has only
    // this button, and quitting only its menu entry.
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
    // Set as the layout's menu bar, it lies along the top edge outside the margins instead of
    // being one more row.
    layout->setMenuBar(menuBar);
    layout->addWidget(heading);
    layout->addWidget(caption);
    // The stretch of 1 gives the table the spare height. Only the horizontal alignment is set, so
    // it keeps its fixed width in the middle and still fills the height.
    layout->addWidget(listings_, 1, Qt::AlignHCenter);
    layout->addLayout(buttons);
    fitRows(*listings_, VISIBLE_ROWS);

    show();
}

InventToolCommand InventToolDialog::waitForEvent() {
    // After a close, every wait answers at once, so an engine loop that asks again does not hang
    // on a hidden window.
    if (wait_.closed()) return InventToolCommand::Closed;
    return wait_.wait();
}

void InventToolDialog::give(InventToolCommand command) {
    // Only the first command of a wait counts; a second click before the loop has ended changes
    // nothing.
    wait_.give([&] { return command; });
}

// Replaces the whole list, not adding to it. The rows are moved on, so a caller that moves its
// vector in avoids copying the listings.
void InventToolDialog::showListings(std::vector<InventListingRow> rows) {
    model_->setRows(std::make_unique<ListingRows>(std::move(rows)));
}

void InventToolDialog::closeWindow() {
    // Marked before hiding; since hide() does not run closeEvent(), no Closed command is given for
    // a close the engine asked for.
    wait_.markClosed();
    hide();
}

void InventToolDialog::closeEvent(QCloseEvent* event) {
    // Without the mark, a close during the engine's work would be lost, because give() does
    // nothing unless a wait is running.
    wait_.markClosed();
    give(InventToolCommand::Closed);
    event->accept();
}

QtInventToolWindow::QtInventToolWindow(std::vector<InventListingRow> rows)
    : window_(std::make_unique<InventToolDialog>(std::move(rows))) {}

}  // namespace torineo
