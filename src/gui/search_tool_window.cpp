/*
 * Builds the search tool's main window and turns what the user does in it into events for the
 * engine. The constructor lays out the menus, the search conditions and the term table, then shows
 * the window. Each menu entry and button calls give(), which offers wait_ a snapshot of the whole
 * window, and waitForEvent() returns such a snapshot to the engine. Thus an event carries the
 * command together with the conditions, the edit text and the selected rows. Both ways of closing
 * mark wait_ as closed, after which waitForEvent() no longer waits.
 */
#include "gui/search_tool_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/constants.h"
#include "gui/theme.h"
#include "gui/window_parts.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 990;
constexpr int WINDOW_HEIGHT = 510;
// Widths counted in characters go through charactersWide() or windowButton(), so they follow the
// font; the other sizes here are pixels.
constexpr int INPUT_CHARACTERS = 8;
constexpr int VISIBLE_TERM_ROWS = 5;
constexpr int EDIT_BOX_LINES = 3;
constexpr int BUTTON_CHARACTERS = 10;
// Added to the widest caption of a column; it also serves as the window's side margin and, doubled
// to 16, as the gap between the condition columns.
constexpr int CAPTION_PADDING = 8;
// Everything must fit the fixed height, so rows and frames are kept tight.
constexpr int SPACING = 4;
constexpr int ROW_SPACING = 2;
constexpr int FRAME_MARGIN = 6;

const char* const EDIT_CAPTION_STYLE = "QLabel { color: #ff8c00; }";
// The caption of the input `name`, on the light-blue ground.
QLabel* caption(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The caption and the unit take their object names from the input's: "startPage" gives
    // "startPageCaption" and "startPageUnit".
    label->setObjectName(name + "Caption");
    styleWidget(*label, FIELD_LABEL_STYLE);
    return label;
}

QLabel* unitText(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name + "Unit");
    return label;
}

void tighten(QLayout& layout) {
    layout.setContentsMargins(FRAME_MARGIN, ROW_SPACING, FRAME_MARGIN, ROW_SPACING);
    layout.setSpacing(ROW_SPACING);
}

// Captions of one column share the width of the widest, so the boxes line up.
void alignCaptions(QGridLayout& grid) {
    // Two passes, since no width can be fixed before all are known: captions wanting 60, 84 and 72
    // pixels all become 84 + 8 = 92. It must therefore run after the last row has been added.
    int widest = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Row 0 has no item when the rows were added by addInputRow or addMenuRow, hence the null
        // check.
        if (QLayoutItem* item = grid.itemAtPosition(row, 0); item != nullptr && item->widget() != nullptr) {
            widest = std::max(widest, item->widget()->sizeHint().width());
        }
    }
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (QLayoutItem* item = grid.itemAtPosition(row, 0); item != nullptr && item->widget() != nullptr) {
            item->widget()->setFixedWidth(widest + CAPTION_PADDING);
        }
    }
}

}  // namespace

SearchToolWindow::SearchToolWindow(const SearchMainWindowState& state, QWidget* parent) : QDialog(parent) {
    setObjectName("searchToolWindow");
    setWindowTitle(QString::fromUtf8(SEARCH_TOOL.data(), qsizetype(SEARCH_TOOL.size())));
    // Comes before the areas are built, because addInputRow measures the input width with this
    // font.
    setFont(uiFont());
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // The window is opened with show(), not exec(), so it has to be made modal explicitly, and
    // before it is visible: Qt ignores a change of modality on a visible window.
    setWindowModality(Qt::ApplicationModal);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    QMenu* operationMenu = menuBar->addMenu(QStringLiteral("&操作"));
    operationMenu->setObjectName("operationMenu");
    QAction* changeTool = operationMenu->addAction(QStringLiteral("切替"));
    changeTool->setObjectName("changeToolAction");
    connect(changeTool, &QAction::triggered, this, [this] { give(SearchMainCommand::ChangeTool); });
    operationMenu->addSeparator();
    QAction* quit = operationMenu->addAction(QStringLiteral("終了"));
    quit->setObjectName("quitAction");
    connect(quit, &QAction::triggered, this, [this] { give(SearchMainCommand::Quit); });
    addMenuEntries(*menuBar);

    auto* heading = new QLabel(QStringLiteral("検索ツール"), this);
    heading->setObjectName("heading");
    heading->setFont(uiFont(HEADING_FONT_SIZE));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(CAPTION_PADDING, SPACING, CAPTION_PADDING, SPACING);
    layout->setSpacing(SPACING);
    layout->setMenuBar(menuBar);
    layout->addWidget(heading);
    layout->addWidget(buildConditionArea(state));
    layout->addWidget(buildTermArea(), 1);
    // terms_ exists only once buildTermArea() has run, so this and showTerms() must follow it.
    fitRows(*terms_, VISIBLE_TERM_ROWS);

    showTerms(state.terms);
    show();
}

// Fills the edit and view menus from tables, so that a new entry needs one line with its text,
// command and object name.
void SearchToolWindow::addMenuEntries(QMenuBar& menuBar) {
    using C = SearchMainCommand;
    // In a separator entry the command and the name are filler: fill looks at the text first and
    // goes on to the next entry, so the Closed written there is never given.
    struct Entry {
        const char* text;  // nullptr: a separator line
        C command;
        const char* name;
    };
    const auto fill = [this](QMenu& menu, std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            if (entry.text == nullptr) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(QString::fromUtf8(entry.text));
            action->setObjectName(entry.name);
            // The command is captured by value, because the entry list is gone by the time the
            // user picks the action.
            connect(action, &QAction::triggered, this, [this, command = entry.command] { give(command); });
        }
    };
    QMenu* editMenu = menuBar.addMenu(QStringLiteral("&編集"));
    editMenu->setObjectName("editMenu");
    fill(*editMenu, {{"ブラックリスト1", C::EditBlackList1, "editBlackList1Action"},
                     {"ブラックリスト2", C::EditBlackList2, "editBlackList2Action"},
                     {"除外キーワード", C::EditDesKeyword, "editDesKeywordAction"},
                     {"オークションID", C::EditAuctionId, "editAuctionIdAction"},
                     {nullptr, C::Closed, nullptr},
                     {"価格設定項目", C::EditPriceItems, "editPriceItemsAction"},
                     {"販売価格設定テーブル", C::EditPriceTable, "editPriceTableAction"},
                     {"赤字ストッパー", C::EditDefStopper, "editDefStopperAction"},
                     {"コメント", C::EditComments, "editCommentsAction"},
                     {nullptr, C::Closed, nullptr},
                     {"Amazon情報", C::EditAmazonInfo, "editAmazonInfoAction"},
                     {"検索条件", C::EditSearchCondition, "editSearchConditionAction"}});
    QMenu* viewMenu = menuBar.addMenu(QStringLiteral("&表示"));
    viewMenu->setObjectName("viewMenu");
    fill(*viewMenu, {{"出稿ファイル", C::ViewListingFile, "viewListingFileAction"},
                     {"価格改定ファイル", C::ViewPriceFile, "viewPriceFileAction"},
                     {nullptr, C::Closed, nullptr},
                     {"検索結果ファイル", C::ViewSearchResult, "viewSearchResultAction"},
                     {"実行結果ファイル", C::ViewExecResult, "viewExecResultAction"},
                     {nullptr, C::Closed, nullptr},
                     {"エラーログファイル", C::ViewErrorLog, "viewErrorLogAction"}});
}

QLineEdit* SearchToolWindow::addInputRow(QGridLayout& grid, const QString& captionText, const QString& unit,
                                         const QString& name, const std::string& value) {
    // An empty QGridLayout already counts one row, so the first input lands in row 1, the next in
    // row 2, and row 0 stays empty.
    const int row = grid.rowCount();
    auto* input = new QLineEdit(qText(value), this);
    input->setObjectName(name);
    input->setAlignment(Qt::AlignCenter);
    input->setFixedWidth(charactersWide(font(), INPUT_CHARACTERS));
    grid.addWidget(caption(captionText, name, this), row, 0);
    grid.addWidget(input, row, 1);
    grid.addWidget(unitText(unit, name, this), row, 2);
    return input;
}

// Adds a drop-down list with its caption; the list spans the input and unit columns. When `chosen`
// is not among the entries, findText gives -1 and the list shows blank, and snapshot() then
// reports an empty string for it. The index must be set after the entries are added, since the
// first one added becomes the current one.
QComboBox* SearchToolWindow::addMenuRow(QGridLayout& grid, const QString& captionText, const QString& name,
                                        const std::vector<std::string>& entries, const std::string& chosen) {
    const int row = grid.rowCount();
    auto* menu = new QComboBox(this);
    menu->setObjectName(name);
    for (const std::string& entry : entries) menu->addItem(qText(entry));
    // A value outside the menu (an empty option) shows no entry chosen.
    menu->setCurrentIndex(menu->findText(qText(chosen)));
    grid.addWidget(caption(captionText, name, this), row, 0);
    grid.addWidget(menu, row, 1, 1, 2);
    return menu;
}

QWidget* SearchToolWindow::buildConditionArea(const SearchMainWindowState& state) {
    const SearchConditionFields& fields = state.fields;
    auto* area = new QWidget(this);
    area->setObjectName("conditionArea");

    // Made without a parent: adding it to `columns` below gives it an owner and moves its widgets,
    // created under the dialog, into `area`.
    auto* left = new QGridLayout;
    left->setVerticalSpacing(ROW_SPACING);
    // Each text input is stored with the member it was filled from, and snapshot() writes the text
    // back through that pointer. The value passed and the member named must be the same field, or
    // a condition would return under another's name.
    inputs_.emplace_back(addInputRow(*left, "開始ページ数", "ページ", "startPage", fields.startPage),
                         &SearchConditionFields::startPage);
    inputs_.emplace_back(addInputRow(*left, "最低出品価格", "円以上", "minPrice", fields.minPrice),
                         &SearchConditionFields::minPrice);
    inputs_.emplace_back(addInputRow(*left, "良い評価の割合", "％以上", "ratingGood", fields.ratingGood),
                         &SearchConditionFields::ratingGood);
    inputs_.emplace_back(addInputRow(*left, "即決価格境界値", "％以上", "boundary", fields.boundary),
                         &SearchConditionFields::boundary);
    extractOrder_ = addMenuRow(*left, "抽出順", "extractOrder", state.extractOrderMenu, fields.extractOrder);
    bidFilter_ = addMenuRow(*left, "入札フィルター", "bidFilter", state.bidFilterMenu, fields.bidFilter);
    promptFilter_ = addMenuRow(*left, "即決フィルター", "promptFilter", state.promptFilterMenu, fields.promptFilter);
    alignCaptions(*left);

    auto* middleInputs = new QGridLayout;
    middleInputs->setVerticalSpacing(ROW_SPACING);
    inputs_.emplace_back(addInputRow(*middleInputs, "終了ページ数", "ページ", "endPage", fields.endPage),
                         &SearchConditionFields::endPage);
    inputs_.emplace_back(addInputRow(*middleInputs, "総合評価", "以上", "ratingSum", fields.ratingSum),
                         &SearchConditionFields::ratingSum);
    inputs_.emplace_back(addInputRow(*middleInputs, "残り時間", "日以下", "remainingTime", fields.remainingTime),
                         &SearchConditionFields::remainingTime);
    alignCaptions(*middleInputs);

    auto* daysFrame = new QGroupBox(QStringLiteral("発送までの日数"), this);
    daysFrame->setObjectName("daysToShipFrame");
    auto* daysGrid = new QGridLayout(daysFrame);
    tighten(*daysGrid);
    const std::array<QString, DAYS_TO_SHIP_FIELDS> dayCaptions = {"1～2日", "2～3日", "3～7日"};
    for (std::size_t i = 0; i < DAYS_TO_SHIP_FIELDS; ++i) {
        // The index ties the caption, the object name and the field together: index 0 is "1～2日",
        // named daysToShip1, and snapshot() reads it back into daysToShip[0].
        daysToShip_[i] = addInputRow(*daysGrid, dayCaptions[i], QStringLiteral("日"),
                                     QString("daysToShip%1").arg(i + 1), fields.daysToShip[i]);
    }
    alignCaptions(*daysGrid);

    auto* middle = new QVBoxLayout;
    middle->addLayout(middleInputs);
    middle->addWidget(daysFrame);
    // The stretch takes the spare height, so the inputs and the frame stay together at the top.
    middle->addStretch();

    auto* conditionFrame = new QGroupBox(QStringLiteral("商品状態"), this);
    conditionFrame->setObjectName("conditionFrame");
    auto* checks = new QVBoxLayout(conditionFrame);
    tighten(*checks);
    // Box i shows the text YAHOO_CONDITION[i] and holds conditionFlags[i], so the order of that
    // table decides which flag a box sets.
    for (std::size_t i = 0; i < CONDITION_FLAG_COUNT; ++i) {
        conditions_[i] = new QCheckBox(
            QString::fromUtf8(YAHOO_CONDITION[i].data(), qsizetype(YAHOO_CONDITION[i].size())), conditionFrame);
        conditions_[i]->setObjectName(QString("condition%1").arg(i + 1));
        conditions_[i]->setChecked(fields.conditionFlags[i]);
        checks->addWidget(conditions_[i]);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(conditionFrame);
    right->addStretch();

    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addSpacing(CAPTION_PADDING * 2);
    columns->addLayout(middle);
    columns->addSpacing(CAPTION_PADDING * 2);
    columns->addLayout(right);
    columns->addStretch();
    return area;
}

QWidget* SearchToolWindow::buildTermArea() {
    auto* area = new QWidget(this);
    area->setObjectName("termArea");

    auto* termCaption = new QLabel(QStringLiteral("取得情報"), area);
    termCaption->setObjectName("termCaption");
    styleWidget(*termCaption, BLUE_CAPTION_STYLE);

    // Starts with no rows; showTerms() sets their number.
    terms_ = new QTableWidget(0, 1, area);
    terms_->setObjectName("termTable");
    terms_->setHorizontalHeaderLabels({QStringLiteral("検索キーワード/出品者名")});
    setUpGrid(*terms_, true);
    terms_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The single column fills the width of the table, which is why the horizontal scroll bar can
    // stay off.
    terms_->horizontalHeader()->setStretchLastSection(true);
    terms_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    auto* editCaption = new QLabel(QStringLiteral("編集"), area);
    editCaption->setObjectName("editCaption");
    styleWidget(*editCaption, EDIT_CAPTION_STYLE);

    editBox_ = new QPlainTextEdit(area);
    editBox_->setObjectName("editBox");
    // Tab moves on to the next widget instead of entering a tab character into the text.
    editBox_->setTabChangesFocus(true);
    // Room for three lines plus the document margin and frame at top and bottom: with a line
    // spacing of 16, a margin of 4 and a frame of 1 that is 48 + 2 * 5 = 58 pixels.
    editBox_->setFixedHeight(editBox_->fontMetrics().lineSpacing() * EDIT_BOX_LINES +
                             2 * (int(editBox_->document()->documentMargin()) + editBox_->frameWidth()));

    auto* operationFrame = new QGroupBox(QStringLiteral("操作"), area);
    operationFrame->setObjectName("operationFrame");
    auto* buttons = new QVBoxLayout(operationFrame);
    tighten(*buttons);
    auto* addButton = windowButton(QStringLiteral("追加"), "addButton", operationFrame, BUTTON_CHARACTERS);
    auto* deleteButton = windowButton(QStringLiteral("削除"), "deleteButton", operationFrame, BUTTON_CHARACTERS);
    auto* changeToolButton =
        windowButton(QStringLiteral("切替"), "changeToolButton", operationFrame, BUTTON_CHARACTERS);
    styleWidget(*changeToolButton, GREEN_BUTTON_STYLE);
    auto* extractButton = windowButton(QStringLiteral("抽出"), "extractButton", operationFrame, BUTTON_CHARACTERS);
    styleWidget(*extractButton, BLUE_BUTTON_STYLE);
    connect(addButton, &QPushButton::clicked, this, [this] { give(SearchMainCommand::Add); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { give(SearchMainCommand::Delete); });
    // The same command as the menu's "切替", so the engine need not tell the two apart.
    connect(changeToolButton, &QPushButton::clicked, this, [this] { give(SearchMainCommand::ChangeTool); });
    connect(extractButton, &QPushButton::clicked, this, [this] { give(SearchMainCommand::Extract); });
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(changeToolButton);
    buttons->addWidget(extractButton);
    buttons->addStretch();

    auto* tableColumn = new QVBoxLayout;
    tableColumn->setSpacing(0);
    tableColumn->addWidget(termCaption);
    tableColumn->addWidget(terms_, 1);
    auto* editColumn = new QVBoxLayout;
    editColumn->setSpacing(0);
    editColumn->addWidget(editCaption);
    editColumn->addWidget(editBox_);
    editColumn->addStretch();

    auto* columns = new QHBoxLayout(area);
    columns->setContentsMargins(0, 0, 0, 0);
    // Table and edit box share the width 3 to 2; the button frame has no stretch and takes no part
    // in that split.
    columns->addLayout(tableColumn, 3);
    columns->addLayout(editColumn, 2);
    columns->addWidget(operationFrame);
    return area;
}

SearchMainWindowEvent SearchToolWindow::waitForEvent() {
    // Even a Closed event is a full snapshot: the widgets outlive the closing, so the conditions
    // last entered can still be read.
    if (wait_.closed()) return snapshot(SearchMainCommand::Closed);
    return wait_.wait();
}

void SearchToolWindow::give(SearchMainCommand command) {
    // The snapshot is passed as a function, leaving it to wait_ to call for it. The reference
    // capture of `command` holds only during this call.
    wait_.give([&] { return snapshot(command); });
}

// Reads the window as it stands and changes nothing. Texts are passed on as typed, without any
// check of numbers or ranges, so the receiver has to validate them.
SearchMainWindowEvent SearchToolWindow::snapshot(SearchMainCommand command) const {
    SearchMainWindowEvent event;
    event.command = command;
    for (const auto& [input, field] : inputs_) event.fields.*field = input->text().toStdString();
    for (std::size_t i = 0; i < DAYS_TO_SHIP_FIELDS; ++i)
        event.fields.daysToShip[i] = daysToShip_[i]->text().toStdString();
    event.fields.extractOrder = extractOrder_->currentText().toStdString();
    event.fields.bidFilter = bidFilter_->currentText().toStdString();
    event.fields.promptFilter = promptFilter_->currentText().toStdString();
    for (std::size_t i = 0; i < CONDITION_FLAG_COUNT; ++i) event.fields.conditionFlags[i] = conditions_[i]->isChecked();
    event.editText = editBox_->toPlainText().toStdString();
    // Row numbers count from 0 and match the positions in the list last given to showTerms(). With
    // nothing selected the list stays empty.
    for (const QModelIndex& index : terms_->selectionModel()->selectedRows()) {
        event.selectedRows.push_back(std::size_t(index.row()));
    }
    // Qt promises no order for selected rows, so picks reported as 4, 0, 2 are put in the order 0,
    // 2, 4.
    std::sort(event.selectedRows.begin(), event.selectedRows.end());
    return event;
}

void SearchToolWindow::showTerms(const std::vector<std::string>& terms) {
    // Without this, a row selected in the old list could stay selected and stand for a different
    // term in the new one.
    terms_->clearSelection();
    terms_->setRowCount(int(terms.size()));
    for (std::size_t row = 0; row < terms.size(); ++row) {
        // The table owns its items and deletes the one it replaces; rows cut off by a shorter list
        // lose theirs in setRowCount.
        terms_->setItem(int(row), 0, new QTableWidgetItem(qText(terms[row])));
    }
}

void SearchToolWindow::clearEditBox() { editBox_->clear(); }

// Closing from the engine's side: no command is given, but a later waitForEvent() returns Closed
// at once. The widgets remain until the dialog is destroyed.
void SearchToolWindow::closeWindow() {
    wait_.markClosed();
    hide();
}

// Closing from the user's side: besides the mark that closeWindow() sets too, a Closed command is
// given for an engine that may be waiting right now.
void SearchToolWindow::closeEvent(QCloseEvent* event) {
    wait_.markClosed();
    give(SearchMainCommand::Closed);
    event->accept();
}

// The window is on screen as soon as this returns, since the dialog's constructor shows it.
QtSearchMainWindow::QtSearchMainWindow(const SearchMainWindowState& state)
    : window_(std::make_unique<SearchToolWindow>(state)) {}

}  // namespace torineo
