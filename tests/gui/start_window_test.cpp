/*
 * Acts as the user on the start window that selectToolFram() opens, then checks what was shown and
 * the SelectToolResult that comes back. Each test sets up its ModalAnswer before making the call,
 * because the call returns only after the window has gone and nothing later could answer it. The
 * callback runs while the window is open. answered() is asserted ahead of the result checks, so
 * that a window that never appeared is reported as such.
 */
#include "gui/start_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/select_tool.h"
#include "gui/theme.h"
#include "support/qt_test_app.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::ModalAnswer;

class StartWindowTest : public ::testing::Test {
protected:
    test::TempWorkDir workDir;
    test::ScopedQtUi qtUi;
};

TEST_F(StartWindowTest, OffersBothToolsUnderTheJoinedTitle) {
    QString title, label, button, family;
    QStringList entries;
    // The preset starts at -1 because the expected index is 0: a variable nobody wrote to must not
    // look like a correct answer.
    int width = 0, preset = -1, pointSize = 0;
    ModalAnswer answer([&](QDialog& window) {
        title = window.windowTitle();
        width = window.width();
        family = window.font().family();
        pointSize = window.font().pointSize();
        label = window.findChild<QLabel*>("toolLabel")->text();
        auto* menu = window.findChild<QComboBox*>("toolMenu");
        for (int i = 0; i < menu->count(); ++i) entries << menu->itemText(i);
        preset = menu->currentIndex();
        button = window.findChild<QPushButton*>("executeButton")->text();
        window.close();
    });

    EXPECT_FALSE(selectToolFram().failed);

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(title, "トリネオ検索ツールV1.9.1/videzazI1.5.1");
    EXPECT_EQ(width, 462);
    EXPECT_EQ(label, "ツール");
    EXPECT_EQ(entries, QStringList({"検索ツール", "在庫管理ツール"}));
    EXPECT_EQ(preset, 0);
    EXPECT_EQ(button, "実行");
    EXPECT_EQ(family, uiFont().family());
    EXPECT_EQ(pointSize, 12);
}

TEST_F(StartWindowTest, ClosingTheWindowRunsNoTool) {
    ModalAnswer answer([](QDialog& window) { window.close(); });

    const SelectToolResult result = selectToolFram();

    ASSERT_TRUE(answer.answered());
    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.executed);
    // Kind 0 stands for no tool chosen; the menu entries give 1 and 2.
    EXPECT_EQ(result.toolKind, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct ExecuteCase {
    int keyDowns;  // presses of the down key on the menu before "実行"
    // One more than the menu index: no key press leaves index 0 and gives 1, one press gives index
    // 1 and 2.
    int toolKind;
};

class StartWindowExecuteTest : public StartWindowTest, public ::testing::WithParamInterface<ExecuteCase> {};

TEST_P(StartWindowExecuteTest, ExecuteGivesTheChosenEntrysToolKind) {
    ModalAnswer answer([](QDialog& window) {
        auto* menu = window.findChild<QComboBox*>("toolMenu");
        // The keys go to the closed menu, where each press moves the current entry by one. With
        // three presses the index goes 0, 1, 1, 1, so the expected kind is 2.
        for (int i = 0; i < GetParam().keyDowns; ++i) QTest::keyClick(menu, Qt::Key_Down);
        // Unlike the other tests, nothing here calls close(): the button itself has to end the
        // window, or selectToolFram() would not return.
        QTest::mouseClick(window.findChild<QPushButton*>("executeButton"), Qt::LeftButton);
    });

    const SelectToolResult result = selectToolFram();

    ASSERT_TRUE(answer.answered());
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.executed);
    EXPECT_EQ(result.toolKind, GetParam().toolKind);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Entries, StartWindowExecuteTest,
                         ::testing::Values(ExecuteCase{0, 1}, ExecuteCase{1, 2},
                                           // the menu stops at its last entry
                                           ExecuteCase{3, 2}));

}  // namespace
}  // namespace torineo
