/*
 * Checks the window that shows result rows in a table, first as a widget and then through the
 * handle whose waitForEvent blocks until the user acts. The first test reads captions, headings,
 * cells and the positions of table and button. The second queues one user action before each wait
 * and compares the command that comes back, ending with the window closed and a wait that nothing
 * will answer.
 */
#include "gui/invent_result_viewer_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/fixed_viewer_rows.h"
#include "support/qt_modal_script.h"
#include "support/qt_test_app.h"

namespace torineo {
namespace {

using test::child;

// Eight cells a row, in the order of the headings; the second row has an empty cell for the days
// and a remark in the last column.
const std::vector<std::vector<std::string>> ROWS = {
    {"1", "ANY_x1", "B001", "1230", "0", "3", "再出品", ""},
    {"2", "ANY_x2", "B002", "1500", "1", "", "削除", "オークション終了"},
};

class InventResultViewerDialogTest : public ::testing::Test {
protected:
    InventResultViewerDialogTest() { test::testApplication(); }
};

TEST_F(InventResultViewerDialogTest, TheResultRowsShowAboveTheButtons) {
    InventResultViewerDialog window(test::fixedRows(ROWS));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "表示");
    EXPECT_EQ(child<QLabel>(window, "viewerCaption").text(), "検索結果ファイル");
    auto& table = child<QTableView>(window, "resultTable");
    const QAbstractItemModel& rows = *table.model();
    const QStringList headings = {"status", "出品者SKU", "ASIN", "価格", "数量", "発送までの日数", "結果", "備考"};
    ASSERT_EQ(rows.columnCount(), headings.size());
    for (int column = 0; column < headings.size(); ++column) {
        EXPECT_EQ(rows.headerData(column, Qt::Horizontal).toString(), headings[column]);
    }
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.index(1, 7).data().toString(), "オークション終了");
    auto& quit = child<QPushButton>(window, "quitButton");
    EXPECT_EQ(quit.text(), "終了");
    EXPECT_EQ(child<QPushButton>(window, "deleteButton").text(), "削除");
    // Both edges are turned into window coordinates: the table's bottom may touch the button's top
    // but not pass it.
    EXPECT_LE(table.mapTo(&window, QPoint(0, table.height())).y(), quit.mapTo(&window, QPoint(0, 0)).y());
    EXPECT_LE(quit.mapTo(&window, QPoint(0, quit.height())).y(), window.height());
    test::screenshot(window, "invent_result_viewer");
}

TEST_F(InventResultViewerDialogTest, EachButtonIsReportedAndTheCloseBoxEndsEveryWait) {
    QtInventResultViewer handle(test::fixedRows(ROWS));
    auto* window = qobject_cast<InventResultViewerDialog*>(test::findTopLevel("表示"));
    ASSERT_NE(window, nullptr);
    const auto click = [window](const char* name) {
        return [window, name] { QTest::mouseClick(&child<QPushButton>(*window, name), Qt::LeftButton); };
    };
    // Closing the window comes last because it hides the window the other actions need.
    const std::vector<std::pair<std::function<void()>, InventResultViewerCommand>> commands = {
        {click("deleteButton"), InventResultViewerCommand::Delete},
        {click("quitButton"), InventResultViewerCommand::Closed},
        {[window] { QTest::keyClick(window, Qt::Key_Escape); }, InventResultViewerCommand::Closed},
        {[window] { window->close(); }, InventResultViewerCommand::Closed},
    };
    for (const auto& [act, command] : commands) {
        // The zero timer fires once waitForEvent runs the event loop; acting directly here would
        // happen before the wait began.
        QTimer::singleShot(0, act);
        EXPECT_EQ(handle.waitForEvent(), command);
    }
    EXPECT_FALSE(window->isVisible());
    // No action is queued here, so this wait must return by itself once the window is closed.
    EXPECT_EQ(handle.waitForEvent(), InventResultViewerCommand::Closed);
}

}  // namespace
}  // namespace torineo
