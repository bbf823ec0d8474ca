/*
 * Opens the program's windows one after another and measures them: exact size, no text cut off,
 * and room for a set number of grid rows. A WindowCase holds the expected figures and an open
 * function; the test passes a callback to it, which runs while the window is up, does the checks,
 * takes a screenshot and closes the window. built() constructs a window directly, whileWaiting()
 * runs a command that blocks on its window, and afterPicking() answers a file dialog first. The
 * fixture writes the files the viewers read before a case is opened.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <functional>

#include "core/paths.h"
#include "gui/invent_result_viewer_dialog.h"
#include "gui/invent_tool_dialog.h"
#include "gui/search_tool_window.h"
#include "gui/start_window.h"
#include "gui/window_parts.h"
#include "searchui/comment_editor.h"
#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "searchui/single_option_editors.h"
#include "searchui/table_editor.h"
#include "settings/session.h"
#include "support/fixed_viewer_rows.h"
#include "support/qt_modal_script.h"
#include "support/viewer_files.h"
#include "support/work_dir.h"
#include "windows/result_viewers.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::child;
using test::ModalScript;

// The smallest text a grid may fall back to so that its rows fit.
constexpr double SMALLEST_GRID_POINTS = 8.0;
// Border and padding on either side of a button's text.
constexpr int BUTTON_FRAME = 2 * (2 + 4);

// Where `widget` lies in `window`.
QRect placeIn(const QWidget& widget, const QWidget& window) {
    // mapTo() adds up the offsets of the parents in between, so the place is right at any nesting
    // depth. `window` must be the widget itself or one of its ancestors.
    return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// Every text of the window shown whole and inside the window.
void expectEveryTextWhole(QWidget& window) {
    // The search goes through all levels, so widgets inside frames and grids are measured too.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks whether the widget would show when the window does. Only parts hidden on purpose
        // are skipped, whether or not the window itself is on screen.
        if (!widget->isVisibleTo(&window)) continue;
        const QString name = widget->objectName() + " " + widget->metaObject()->className();
        EXPECT_TRUE(window.rect().contains(placeIn(*widget, window))) << name.toStdString() << " leaves the window";
        const auto expectAtLeast = [&](QSize needed, const QString& what) {
            EXPECT_GE(widget->width(), needed.width()) << (name + " " + what).toStdString() << " cut";
            EXPECT_GE(widget->height(), needed.height()) << (name + " " + what).toStdString() << " cut";
        };
        // The chain goes from the special to the general: QPushButton is also a QAbstractButton
        // and has to be caught first, or it would be held to the full size hint with the style's
        // least width in it. Labels without text have nothing to cut and match no branch.
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
            // A line break before a heading's text is room above it, not text.
            QSize needed = label->sizeHint();
            // Takes off one line: a hint of 36 at a line spacing of 18 leaves 18 for the text
            // itself.
            if (label->text().startsWith('\n')) needed.rheight() -= label->fontMetrics().lineSpacing();
            expectAtLeast(needed, label->text());
        } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
            // Its text and the frame around it; the style's least width for a button does not count.
            const int textWidth = push->fontMetrics().horizontalAdvance(push->text());
            // BUTTON_FRAME is 12, so a text 40 wide needs a button of at least 52.
            EXPECT_GE(push->width(), textWidth + BUTTON_FRAME) << push->text().toStdString() << " cut";
            EXPECT_GE(push->height(), push->sizeHint().height()) << push->text().toStdString() << " cut";
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            expectAtLeast(button->sizeHint(), button->text());
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            expectAtLeast(frame->minimumSizeHint(), frame->title());
        } else if (auto* menu = qobject_cast<QComboBox*>(widget)) {
            expectAtLeast(menu->sizeHint(), menu->currentText());
        } else if (auto* input = qobject_cast<QLineEdit*>(widget)) {
            // Only the height is checked, since a long entry scrolls sideways in its field.
            EXPECT_GE(input->height(), input->minimumSizeHint().height()) << name.toStdString();
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* action : bar->actions()) {
                // actionGeometry() is in the bar's own coordinates, so it is compared with the bar
                // and not with the window.
                EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(action))) << action->text().toStdString();
            }
        } else if (auto* headings = qobject_cast<QHeaderView*>(widget);
                   headings != nullptr && headings->orientation() == Qt::Horizontal) {
            // Only horizontal headers get here; row headers are left out by the condition above.
            EXPECT_GE(headings->height(), headings->sizeHint().height()) << name.toStdString();
            for (int section = 0; section < headings->count(); ++section) {
                // A section narrower than its hint would shorten the heading's text.
                EXPECT_GE(headings->sectionSize(section), headings->sectionSizeHint(section))
                    << headings->model()->headerData(section, Qt::Horizontal).toString().toStdString() << " cut";
            }
        }
    }
}

// The grid shows `rows` rows whole in a readable font.
void expectRowsShown(QWidget& window, const char* gridName, int rows) {
    auto& grid = child<QTableView>(window, gridName);
    // The height given to rows that were not resized one by one, so it stands for all the rows
    // counted below.
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    // The viewport leaves out the headings and scroll bars, so this is the room for rows alone: 24
    // rows of 20 need 480. It measures room, not how many rows hold data.
    EXPECT_GE(grid.viewport()->height(), rows * rowHeight) << gridName;
    // The first check could be met just by squeezing the rows. This one ties the row height to the
    // font, and the next one keeps the font from shrinking below 8 points.
    EXPECT_GE(rowHeight, gridRowHeight(grid.font())) << gridName << ": its text is cut";
    EXPECT_GE(grid.font().pointSizeF(), SMALLEST_GRID_POINTS) << gridName;
    // bottom() is the last line inside the rectangle, top + height - 1, so a grid that ends flush
    // with a window 510 high gives 509 and passes.
    EXPECT_TRUE(placeIn(grid, window).bottom() < window.height());
}

struct WindowCase {
    // Also names the screenshot and the test instance, so it must be unique and made of letters,
    // digits and underscores only.
    const char* name;
    QSize size;
    const char* grid;  // nullptr: none
    // Not looked at when grid is nullptr.
    int rows;
    // Opens the window as the program does and hands it to `check`.
    std::function<void(const std::function<void(QWidget&)>& check)> open;
};

void checkWindow(QWidget& window, const WindowCase& windowCase) {
    EXPECT_EQ(window.size(), windowCase.size);
    expectEveryTextWhole(window);
    if (windowCase.grid != nullptr) expectRowsShown(window, windowCase.grid, windowCase.rows);
}

// An editor or viewer the program opens from a command: checked while it waits.
std::function<void(const std::function<void(QWidget&)>&)> whileWaiting(std::function<void()> command,
                                                                       bool viewer = false) {
    // The command is kept by value because the returned function is run long after this call has
    // ended.
    return [command = std::move(command), viewer](const std::function<void(QWidget&)>& check) {
        // The script has to exist before command() starts, as the command does not return until
        // its window is closed. `viewer` chooses whether a viewer or an editor is waited for.
        ModalScript script({viewer ? test::inViewer(check) : test::inEditor(check)});
        command();
        EXPECT_TRUE(script.finished());
    };
}

// A viewer that first asks for its file: the dialog picks `file`.
std::function<void(const std::function<void(QWidget&)>&)> afterPicking(std::function<void()> command, fs::path file) {
    return [command = std::move(command), file](const std::function<void(QWidget&)>& check) {
        // Two steps in a fixed order: the file dialog comes first, and the viewer opens only once
        // it is accepted.
        ModalScript script({{[](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                             [file](QWidget& w) {
                                 auto& dialog = dynamic_cast<QFileDialog&>(w);
                                 // `file` is relative to the work folder; the dialog gets the full
                                 // path.
                                 dialog.selectFile(QString::fromStdString(fromPath(fs::current_path() / file)));
                                 // Called through QDialog because QFileDialog makes accept()
                                 // protected.
                                 static_cast<QDialog&>(dialog).accept();
                             }},
                            test::inViewer(check)});
        command();
        EXPECT_TRUE(script.finished());
    };
}

template <typename Window, typename... Arguments>
std::function<void(const std::function<void(QWidget&)>&)> built(Arguments... arguments) {
    // The arguments are copied into the function, so they outlive the case table's expressions and
    // serve each window built from it.
    return [arguments...](const std::function<void(QWidget&)>& check) {
        Window window(arguments...);
        window.show();
        // No event loop runs here as it does for a command, so pending layout and resize events
        // are handled now. Measuring before that could see sizes that are not final.
        QCoreApplication::processEvents();
        check(window);
    };
}

std::vector<std::string> termsOf(int count) {
    // Names are numbered from 0 and so differ: a count of 2 gives 出品者0 and 出品者1, and 0 gives an
    // empty list.
    std::vector<std::string> terms;
    for (int i = 0; i < count; ++i) terms.push_back("出品者" + std::to_string(i));
    return terms;
}

std::vector<InventListingRow> listingsOf(int count) {
    std::vector<InventListingRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"ANY_x" + std::to_string(i), "B00" + std::to_string(i), "1230", "1"});
    return rows;
}

class WindowLayout : public ::testing::TestWithParam<WindowCase> {
protected:
    // Members are built before this body runs, so the work folder already exists and the relative
    // paths below land in it. The files are written for each case, though a case reads at most one
    // of them.
    WindowLayout() {
        test::testApplication();
        work.makeSettingsFolder();
        // This file is picked by the "New" case and the next one by the "Old" case. Forty rows are
        // more than the 28 the largest viewer has to show, so the grid is measured with a scroll
        // bar in play.
        test::writeSystemText("resultsFolder/Amazon新規_20240501093000.txt", test::uploadFileText(40));
        test::writeSystemText("resultsFolder/Amazon更新_20240501093000.txt", test::uploadFileText(40));
        test::writeSystemText("priceFolder/価格改定_20240501093000.txt", test::priceFileText(40));
        std::string result =
            "\xEF\xBB\xBF"
            "status,オークションID,商品名,ヤフオク商品URL,出品者,即決価格,現在価格";
        // The line break leads each row because the heading line above ends without one; the last
        // row gets its own when the file is written.
        for (int row = 0; row < 40; ++row)
            result += "\r\n1,x" + std::to_string(row) + ",カメラ,https://a/,yamada,1000,900";
        test::writeBytesInFolder("resultsFolder/検索結果.csv", result + "\r\n");
        // One data row is enough although the case asks for ten: the check is about room.
        test::writeBytesInFolder("resultsFolder/実行結果.csv",
                                 "検索キーワード/出品者名,開始ページ,終了ページ,開始日時,終了日時\r\nyamada,1,2,,\r\n");
        test::writeBytesInFolder("logFolder/errFile.csv", "2024/05/01 09:30:00,その他のエラー\r\n");
        test::writeBytesInFolder(
            "resultsFolder/在庫管理結果.csv",
            "status,出品者SKU,ASIN,価格,数量,発送までの日数,結果,備考\r\n,ANY_x1,B001,1230,1,3,,\r\n");
    }
    test::TempWorkDir work;
    test::ScopedQtUi qt;
};

TEST_P(WindowLayout, HasItsSizeShowsItsRowsAndEveryTextWhole) {
    const WindowCase& windowCase = GetParam();
    // Shows that the callback really ran. An open function that never called it would otherwise
    // pass without a single check.
    bool checked = false;
    windowCase.open([&](QWidget& window) {
        checkWindow(window, windowCase);
        test::screenshot(window, windowCase.name);
        checked = true;
        // For a command this close is what lets it return; for a window built directly it just
        // ends the case.
        window.close();
    });
    EXPECT_TRUE(checked);
}

SearchMainWindowState searchWindowState() {
    SearchMainWindowState state;
    // More terms than the five rows that must show, so the table is filled.
    state.terms = termsOf(8);
    state.extractOrderMenu = {"おすすめ順", "新着順", "終了時間の短い順", "入札件数の多い順"};
    state.bidFilterMenu = {"入札あり", "入札なし", "指定なし"};
    state.promptFilterMenu = {"即決あり", "即決なし", "指定なし"};
    return state;
}

// These three have static lifetime, so the lambdas in the table can use them without a capture,
// and they still exist when a case runs.
pricItem_Ty priceItems;
// Parentheses, not braces: twelve copies of one row, two more than the editor has to show.
std::vector<PriceRow> priceRows(12, PriceRow{std::string("100"), std::string("299"), std::string("1.2"),
                                             std::string("30")});
std::vector<StopperRow> stopperRows(8, StopperRow{std::string("100"), std::string("80"), std::string("50")});

// The cases hold functions and not windows: the table is evaluated when the tests are registered,
// before the fixture has asked for the application that a widget needs.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowLayout,
    ::testing::Values(
        WindowCase{"search_tool_window", {990, 510}, "termTable", 5, built<SearchToolWindow>(searchWindowState())},
        WindowCase{"invent_tool_window", {960, 550}, "listingTable", 24, built<InventToolDialog>(listingsOf(30))},
        WindowCase{"invent_result_viewer",
                   {913, 530},
                   "resultTable",
                   24,
                   [](const std::function<void(QWidget&)>& check) {
                       // Thirty rows for a grid that must show 24. The window is built by hand
                       // here because its rows come from fixedRows(), and it is passed to the
                       // check after the pending events are handled.
                       InventResultViewerDialog window(test::fixedRows(std::vector<std::vector<std::string>>(
                           30, {"1", "ANY_x1", "B001", "1230", "0", "3", "再出品", ""})));
                       QCoreApplication::processEvents();
                       check(window);
                   }},
        WindowCase{"table_editor", {646, 500}, "grid", 16, whileWaiting([] {
                       ListTable list;
                       DistTable ids;
                       // The same empty table serves as all four lists, so the 16 rows are checked
                       // with no entries given.
                       const KeywordTables tables{list, list, list, list, ids};
                       EXPECT_FALSE(distListTableMultiFram(1, tables).failed);
                   })},
        WindowCase{"price_item_editor", {330, 180}, nullptr, 0, whileWaiting([] { pricItemFram(priceItems); })},
        WindowCase{"price_table_editor", {850, 470}, "grid", 10, whileWaiting([] { priceTableFram(priceRows); })},
        WindowCase{"def_stopper_editor", {670, 410}, "grid", 8, whileWaiting([] { defStopperFram(stopperRows); })},
        WindowCase{"comment_editor", {914, 350}, "grid", 6, whileWaiting([] {
                       Session session;
                       editCommentFram(session);
                   })},
        WindowCase{"amazon_info_editor", {390, 84}, nullptr, 0, whileWaiting([] {
                       Session session;
                       editAmazonInfoFram(session);
                   })},
        WindowCase{"search_condition_editor", {390, 84}, nullptr, 0, whileWaiting([] {
                       Session session;
                       editSearchConditionFram(session);
                   })},
        WindowCase{"search_result_viewer",
                   {1220, 585},
                   "table",
                   28,
                   whileWaiting([] { EXPECT_FALSE(searchResultFram().failed); }, true)},
        WindowCase{"exec_result_viewer",
                   {850, 300},
                   "table",
                   10,
                   whileWaiting([] { EXPECT_FALSE(execResultFram().failed); }, true)},
        WindowCase{"error_log_viewer",
                   {600, 540},
                   "table",
                   25,
                   whileWaiting([] { EXPECT_FALSE(errorLogFram().failed); }, true)},
        WindowCase{"listing_file_viewer",
                   {1220, 585},
                   "table",
                   28,
                   afterPicking([] { EXPECT_FALSE(advertAmazonFileFram("New").failed); },
                                fs::u8path("resultsFolder/Amazon新規_20240501093000.txt"))},
        WindowCase{"stock_update_file_viewer",
                   {950, 585},
                   "table",
                   28,
                   afterPicking([] { EXPECT_FALSE(advertAmazonFileFram("Old").failed); },
                                fs::u8path("resultsFolder/Amazon更新_20240501093000.txt"))},
        WindowCase{"price_file_viewer",
                   {1200, 540},
                   "table",
                   25,
                   afterPicking([] { EXPECT_FALSE(advertPriceFileFram().failed); },
                                fs::u8path("priceFolder/価格改定_20240501093000.txt"))}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Kept out of the case table because only the width is compared here, while checkWindow() compares
// the whole size.
TEST(StartWindowLayout, IsItsWidthWithEveryTextWhole) {
    test::testApplication();
    StartWindow window("トリネオ検索ツールV1.9.1/videzazI1.5.1", {"検索ツール", "在庫管理ツール"});
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), 462);
    expectEveryTextWhole(window);
    test::screenshot(window, "start_window");
}

}  // namespace
}  // namespace torineo
