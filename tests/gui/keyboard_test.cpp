/*
 * Sends key presses to the editors and the two main windows and checks where the focus goes and
 * what Enter and Escape do. tabOrder walks the focus round a window and returns the names it
 * passed. The editors block while they are open, so their tests prepare a ModalScript first, call
 * the opening function, and compare results after it returns. The main windows are built directly
 * and need no script. The fixture sets up the application and the settings folder for each test
 * before a window opens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "gui/invent_tool_dialog.h"
#include "gui/search_tool_window.h"
#include "searchui/comment_editor.h"
#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "searchui/single_option_editors.h"
#include "searchui/table_editor.h"
#include "settings/session.h"
#include "support/qt_modal_script.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::child;
using test::inEditor;
using test::ModalScript;

// The names of the widgets Tab visits from the one that has the focus when
// the window opens, until the focus comes back to it (at most `limit` presses).
QStringList tabOrder(QWidget& window, int limit = 40) {
    // Key focus belongs to the active window, so focusWidget is of use only after the window has
    // become active.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* first = QApplication::focusWidget();
    if (first == nullptr) return {"(no focus)"};
    QStringList visited = {first->objectName()};
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The start is not listed twice: focus going grid, field0, saveButton, grid takes three
        // presses and returns three names.
        if (now == first) return visited;
        visited << (now == nullptr ? QString("(none)") : now->objectName());
    }
    visited << "(Tab never came back)";
    return visited;
}

struct OrderCase {
    const char* name;
    std::function<void()> open;
    QStringList order;
};

class EditorKeyboard : public ::testing::TestWithParam<OrderCase> {
protected:
    EditorKeyboard() {
        test::testApplication();
        work.makeSettingsFolder();
    }
    test::TempWorkDir work;
    test::ScopedQtUi qt;
};

TEST_P(EditorKeyboard, TabVisitsEveryControlInReadingOrderAndEscapeCloses) {
    QStringList order;
    // The callback runs while open() below is still blocked in the editor; Escape ends the editor
    // and lets open() return.
    ModalScript script({inEditor([&](QWidget& w) {
        order = tabOrder(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    })});

    GetParam().open();

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(order.join(" > ").toStdString(), GetParam().order.join(" > ").toStdString());
}

// The cases are created once and run later, so the tables their functions use live at namespace
// scope. The cases only walk with Tab and leave with Escape, so they add no entries.
ListTable blackList;
DistTable auctionIds;
pricItem_Ty priceItems;
std::vector<PriceRow> priceRows;
std::vector<StopperRow> stopperRows;

INSTANTIATE_TEST_SUITE_P(
    EveryEditor, EditorKeyboard,
    ::testing::Values(OrderCase{"TableEditor",
                                [] {
                                    const KeywordTables tables{blackList, blackList, blackList, blackList, auctionIds};
                                    EXPECT_FALSE(distListTableMultiFram(1, tables).failed);
                                },
                                {"grid", "field0", "getButton", "updateButton", "addButton", "deleteButton",
                                 "saveButton"}},
                      OrderCase{"PriceTable",
                                [] { priceTableFram(priceRows); },
                                {"grid", "field0", "field1", "field2", "field3", "getButton", "updateButton",
                                 "addButton", "deleteButton", "saveButton"}},
                      OrderCase{"DeficitStopper",
                                [] { defStopperFram(stopperRows); },
                                {"grid", "field0", "field1", "field2", "getButton", "updateButton", "addButton",
                                 "deleteButton", "saveButton"}},
                      OrderCase{"Comments",
                                [] {
                                    Session session;
                                    editCommentFram(session);
                                },
                                {"grid", "field0", "getButton", "updateButton", "saveButton"}},
                      OrderCase{"PriceItems", [] { pricItemFram(priceItems); }, {"field0", "field1", "saveButton"}},
                      OrderCase{"AmazonInfo",
                                [] {
                                    Session session;
                                    editAmazonInfoFram(session);
                                },
                                {"field0", "saveButton"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A separate suite for tests without a parameter; they share the set-up but must not call
// GetParam.
class Keyboard : public EditorKeyboard {};

TEST_F(Keyboard, EnterInATableEditorsFieldAddsTheEntry) {
    ListTable list;
    DistTable ids;
    // The same list stands in all four places, so the entry lands in it whichever of them the
    // first argument selects.
    const KeywordTables tables{list, list, list, list, ids};
    int rowsAfterEnter = -1;
    ModalScript script({inEditor([](QWidget& w) {
                            auto& field = child<QPlainTextEdit>(w, "field0");
                            field.setFocus();
                            QTest::keyClicks(&field, "spam");
                            QTest::keyClick(&field, Qt::Key_Return);
                        }),
                        inEditor([&](QWidget& w) {
                            rowsAfterEnter = child<QTableWidget>(w, "grid").rowCount();
                            // A plain text field would by itself take Return as a line break; here
                            // it must submit the text and be left empty.
                            EXPECT_EQ(child<QPlainTextEdit>(w, "field0").toPlainText(), "");
                            QTest::keyClick(&w, Qt::Key_Escape);
                        })});

    EXPECT_FALSE(distListTableMultiFram(1, tables).failed);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(rowsAfterEnter, 1);
    EXPECT_EQ(list, ListTable({"spam"}));
}

TEST_F(Keyboard, EnterInThePriceItemsSavesThem) {
    pricItem_Ty items;
    ModalScript script({inEditor([](QWidget& w) {
        auto& multiplier = child<QLineEdit>(w, "field0");
        auto& points = child<QLineEdit>(w, "field1");
        multiplier.setText("80");
        points.setText("2");
        // Key_Enter is the keypad key, where the test above uses Key_Return; it is sent to the
        // second field, and both fields must be saved.
        QTest::keyClick(&points, Qt::Key_Enter);
    })});

    pricItemFram(items);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(items.priceMult, 80);
    EXPECT_EQ(items.point, 2);
}

// A coloured button looks different while it has the keyboard focus.
TEST_F(Keyboard, TheFocusedColouredButtonIsMarked) {
    InventToolDialog window({});
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"changeToolButton", "runButton"}) {
        auto& button = child<QPushButton>(window, name);
        // Moves the focus off the button, so that the first picture shows it unfocused.
        window.setFocus();
        const QImage plain = button.grab().toImage();
        // Focus is given as by Tab because a style may draw its mark only for keyboard focus.
        button.setFocus(Qt::TabFocusReason);
        EXPECT_NE(button.grab().toImage(), plain) << name;
    }
}

// In the main windows Tab leaves the grid for the controls after it.
TEST_F(Keyboard, TabLeavesTheMainWindowsGrids) {
    SearchMainWindowState state;
    state.terms = {"yamada", "suzuki"};
    SearchToolWindow search(state);
    QStringList order = tabOrder(search);
    // indexOf gives -1 for a missing name, which becomes 0 here and fails the next check; found at
    // 3, the rest is read from 4.
    const auto afterTerms = order.indexOf("termTable") + 1;
    ASSERT_GT(afterTerms, 0);
    EXPECT_EQ(order.mid(afterTerms),
              QStringList({"editBox", "addButton", "deleteButton", "changeToolButton", "extractButton"}));
    search.close();

    InventToolDialog invent({{"ANY_x1", "B001", "1230", "1"}});
    // The whole grid takes one stop, although its row has four cells.
    EXPECT_EQ(tabOrder(invent).join(" > ").toStdString(), "listingTable > loadButton > changeToolButton > runButton");
}

}  // namespace
}  // namespace torineo
