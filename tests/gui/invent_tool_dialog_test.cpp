/*
 * Checks the inventory window's layout, its replacement of listings and the commands it reports.
 * The layout test builds the dialog directly, shows it so that sizes are real, and reads menus,
 * headings, cells and positions before loading a second set of rows. The command test goes through
 * the QtInventToolWindow handle: an action is queued, waitForEvent blocks until the window reports
 * it, and the command returned is compared. Closing the window comes last, since a further wait is
 * then expected to return Closed again.
 */
#include "gui/invent_tool_dialog.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "support/qt_modal_script.h"
#include "support/qt_test_app.h"
#include "support/qt_user_script.h"

namespace torineo {
namespace {

using test::child;

// The second row has a SKU without an underscore and a price with a comma, both of which must be
// shown unchanged.
std::vector<InventListingRow> sampleRows() {
    return {{"ANY_x1", "B001", "1230", "1"}, {"NOUNDERSCORE", "B002", "1,500", "0"}};
}

// Separators have no text of their own to compare, so they are written as ---; the order is that
// of the menu.
QStringList entriesOf(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) entries << (action->isSeparator() ? "---" : action->text());
    return entries;
}

class InventToolDialogTest : public ::testing::Test {
protected:
    InventToolDialogTest() { test::testApplication(); }
};

TEST_F(InventToolDialogTest, LayoutAsTheUserKnowsIt) {
    InventToolDialog window(sampleRows());
    // Laid out as on screen, so that the table's rows and the buttons have their places.
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "videzazI1.5.1");
    EXPECT_EQ(window.size(), QSize(960, 550));
    std::vector<QMenu*> menus;
    for (QAction* action : child<QMenuBar>(window, "menuBar").actions()) menus.push_back(action->menu());
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->title(), "&ファイル");
    EXPECT_EQ(entriesOf(*menus[0]), (QStringList{"読込", "---", "ツール切替", "---", "終了"}));
    EXPECT_EQ(menus[1]->title(), "&表示");
    EXPECT_EQ(entriesOf(*menus[1]), (QStringList{"出稿ファイル", "---", "検索結果ファイル", "エラーログファイル"}));
    EXPECT_EQ(child<QLabel>(window, "heading").text(), "在庫管理ツール");
    EXPECT_EQ(child<QLabel>(window, "listingCaption").text(), "出品レポート");

    auto& table = child<QTableView>(window, "listingTable");
    const QAbstractItemModel& listings = *table.model();
    ASSERT_EQ(listings.columnCount(), 4);
    const QStringList headings = {"出品者SKU", "商品ID(ASIN)", "価格", "数量"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(listings.headerData(column, Qt::Horizontal).toString(), headings[column]);
    }
    EXPECT_TRUE(table.verticalHeader()->isVisible());
    // Linux's Japanese fonts set rows taller than the Windows font the window was drawn
    // for: at the fixed window height fewer than its 24 rows show, all four columns and
    // nothing under the buttons.
    EXPECT_GE(table.viewport()->height() / table.verticalHeader()->defaultSectionSize(), 15);
    // The first column's width is taken for all four, so columns of unequal width would need their
    // own sum.
    EXPECT_GE(table.viewport()->width(), 4 * table.columnWidth(0));
    EXPECT_LE(table.mapTo(&window, QPoint(0, table.height())).y(),
              child<QPushButton>(window, "runButton").mapTo(&window, QPoint(0, 0)).y());
    ASSERT_EQ(listings.rowCount(), 2);
    EXPECT_EQ(listings.index(1, 0).data().toString(), "NOUNDERSCORE");
    EXPECT_EQ(listings.index(1, 2).data().toString(), "1,500");
    // Centred in their cells, numbered from 1.
    EXPECT_EQ(listings.index(1, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(listings.headerData(1, Qt::Vertical).toString(), "2");
    // The whole window, table and buttons included, fits the fixed size.
    auto& runButton = child<QPushButton>(window, "runButton");
    EXPECT_LE(runButton.mapTo(&window, QPoint(0, runButton.height())).y(), 550);
    EXPECT_EQ(runButton.text(), "実行");
    EXPECT_EQ(child<QPushButton>(window, "loadButton").text(), "読込");
    EXPECT_EQ(child<QPushButton>(window, "changeToolButton").text(), "切替");
    EXPECT_TRUE(child<QPushButton>(window, "changeToolButton").styleSheet().contains("springgreen"));
    test::screenshot(window, "invent_tool_window");

    // A report loaded next takes the place of the listings, and of the selection among them.
    test::selectRow(window, "listingTable", 1);
    // Without a selection to begin with, the last check of this test would pass without proving
    // anything.
    ASSERT_TRUE(table.selectionModel()->hasSelection());
    // The listings reference taken before is read again below, so the table must keep the same
    // model object and refill it.
    window.showListings({{"ANY_x9", "B009", "999", "0"}});
    ASSERT_EQ(listings.rowCount(), 1);
    EXPECT_EQ(listings.index(0, 1).data().toString(), "B009");
    EXPECT_FALSE(table.selectionModel()->hasSelection());
}

TEST_F(InventToolDialogTest, EachCommandIsReportedAsItself) {
    QtInventToolWindow handle(sampleRows());
    auto* window = qobject_cast<InventToolDialog*>(test::findTopLevel("videzazI1.5.1"));
    ASSERT_NE(window, nullptr);
    const auto click = [window](const char* name) {
        return [window, name] { QTest::mouseClick(&child<QPushButton>(*window, name), Qt::LeftButton); };
    };
    // Menu entries are triggered by object name, with no menu opened.
    const auto trigger = [window](const char* name) {
        return [window, name] { window->findChild<QAction*>(name)->trigger(); };
    };
    const std::vector<std::pair<std::function<void()>, InventToolCommand>> commands = {
        {click("loadButton"), InventToolCommand::Load},
        {click("changeToolButton"), InventToolCommand::ChangeTool},
        {click("runButton"), InventToolCommand::Run},
        {trigger("loadAction"), InventToolCommand::Load},
        {trigger("changeToolAction"), InventToolCommand::ChangeTool},
        {trigger("advertFileAction"), InventToolCommand::ShowAdvertFile},
        {trigger("resultFileAction"), InventToolCommand::ShowResultFile},
        {trigger("errorLogAction"), InventToolCommand::ShowErrorLog},
        {trigger("quitAction"), InventToolCommand::Quit},
        {[window] {
             // Escape must leave the window waiting, unlike the close box; both happen in one
             // action, so waitingForCommand is looked at between the two.
             QTest::keyClick(window, Qt::Key_Escape);
             EXPECT_TRUE(window->waitingForCommand());
             window->close();
         },
         InventToolCommand::Closed},
    };
    for (const auto& [act, command] : commands) {
        // Queued before the wait, since waitForEvent does not return until a command arrives; the
        // timer fires inside its event loop.
        QTimer::singleShot(0, act);
        EXPECT_EQ(handle.waitForEvent(), command);
    }
    EXPECT_FALSE(window->isVisible());
    // Nothing is queued for this wait, so a window that forgot it was closed would leave the test
    // hanging.
    EXPECT_EQ(handle.waitForEvent(), InventToolCommand::Closed);
}

}  // namespace
}  // namespace torineo
