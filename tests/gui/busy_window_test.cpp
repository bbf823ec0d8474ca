/*
 * Opens the busy window through the Qt UI, then looks it up among the top-level windows by its
 * title. The tests run no event loop of their own, so what they find must be the direct effect of
 * openBusyWindow, showLine, close or the destruction of the returned object.
 */
#include "gui/busy_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include "support/qt_test_app.h"

namespace torineo {
namespace {

using test::findTopLevel;

constexpr const char* TITLE = "トリネオ検索ツールV1.9.1";

class BusyWindowTest : public ::testing::Test {
protected:
    test::ScopedQtUi qtUi;
};

// The lookup goes by object name, so the names "caption" and "line" must stay as the window sets
// them.
QString labelText(QWidget& window, const char* name) { return window.findChild<QLabel*>(name)->text(); }

TEST_F(BusyWindowTest, IsOnTheScreenAndDrawnWhenOpenedWithoutAnyEventLoop) {
    const std::unique_ptr<BusyWindow> busy =
        qtUi.ui.openBusyWindow(TITLE, "起動しています。しばらくお待ち下さい。", "設定ファイルを読み込んでいます。");

    // The caller goes on to block at once: the window must be there already.
    QWidget* shown = findTopLevel(TITLE);
    ASSERT_NE(shown, nullptr);
    // A widget has no window handle until its native window is created, so this has to hold before
    // exposure can be asked about.
    ASSERT_NE(shown->windowHandle(), nullptr);
    EXPECT_TRUE(shown->windowHandle()->isExposed());
    EXPECT_EQ(labelText(*shown, "caption"), "起動しています。しばらくお待ち下さい。");
    EXPECT_EQ(labelText(*shown, "line"), "設定ファイルを読み込んでいます。");
    EXPECT_NE(shown->findChild<QProgressBar*>("busyBar"), nullptr);
    EXPECT_TRUE(shown->findChildren<QPushButton*>().isEmpty());  // nothing to press

    busy->showLine("ブラウザドライバーでChromeが起動するか確認しています。");
    EXPECT_EQ(labelText(*shown, "line"), "ブラウザドライバーでChromeが起動するか確認しています。");
    const QLabel& line = *shown->findChild<QLabel*>("line");
    // The new line is longer than the first, so the label must have been laid out again for its
    // width in pixels to cover the text.
    EXPECT_GE(line.width(), line.fontMetrics().horizontalAdvance(line.text()));  // the whole line shows

    busy->close();
    EXPECT_EQ(findTopLevel(TITLE), nullptr);
}

TEST_F(BusyWindowTest, TheWindowManagersCloseLeavesItOnTheScreen) {
    const std::unique_ptr<BusyWindow> busy = qtUi.ui.openBusyWindow(TITLE, "起動中", "確認しています。");
    QWidget* shown = findTopLevel(TITLE);
    ASSERT_NE(shown, nullptr);

    // QWidget::close returns false when the widget ignores the close event, the same event a
    // window manager's close request leads to.
    EXPECT_FALSE(shown->close());

    EXPECT_EQ(findTopLevel(TITLE), shown);
    EXPECT_FALSE(shown->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(BusyWindowTest, GoesAwayWithTheObject) {
    // Destroys the object without calling close() first, so the destructor alone must remove the
    // window.
    qtUi.ui.openBusyWindow(TITLE, "起動中", "確認しています。").reset();
    EXPECT_EQ(findTopLevel(TITLE), nullptr);
}

}  // namespace
}  // namespace torineo
