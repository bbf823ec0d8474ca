/*
 * Plays both sides of a progress window in one thread: the working loop that reports steps and
 * polls for cancelling, and the user who clicks or closes. A new window stays hidden until the
 * first poll or step, and what the user does is held until the loop fetches it. Widgets are looked
 * up by window title and object name, so the tests depend on those strings too. Where a
 * confirmation box may open, its answer is armed beforehand, because the box holds up the thread
 * until it is closed.
 */
#include "gui/progress_window.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include "core/progress_bar.h"
#include "gui/theme.h"
#include "support/qt_test_app.h"

namespace torineo {
namespace {

using test::clickBoxButton;
using test::findTopLevel;
using test::ModalAnswer;

constexpr const char* WINDOW_TITLE = "ヤフオク情報取得中";

class ProgressWindowTest : public ::testing::Test {
protected:
    // Without the theme in place, the check that progress windows keep the system font would prove
    // nothing.
    void SetUp() override { applyFramTheme(test::testApplication()); }

    std::unique_ptr<ProgressWindow> open(int pageSize = 5) {
        auto [failed, window] = createProgressBar("ページ", WINDOW_TITLE, pageSize);
        EXPECT_FALSE(failed);
        // The explicit move is needed because a structured binding is not moved implicitly on
        // return, and a unique_ptr cannot be copied.
        return std::move(window);
    }
    static QWidget* shown() { return findTopLevel(WINDOW_TITLE); }
    // The window must already be on screen, after a step or a poll, since the result of shown() is
    // used unchecked.
    static void clickCancel() { QTest::mouseClick(shown()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton); }

    test::ScopedQtUi qtUi;
};

TEST_F(ProgressWindowTest, AppearsAtTheFirstPollWithCounterBarAndCancel) {
    auto window = open(7);
    EXPECT_EQ(shown(), nullptr);

    // This poll both reports that nothing was requested and brings the window up.
    EXPECT_FALSE(window->takeCancelRequest());

    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->findChild<QLabel*>("outputTitle")->text(), "ページ");
    auto* counter = widget->findChild<QLineEdit*>("counter");
    EXPECT_TRUE(counter->isReadOnly());
    EXPECT_FALSE(counter->hasFrame());
    EXPECT_EQ(counter->palette().color(QPalette::Base), QColor("#e3f2fd"));
    auto* bar = widget->findChild<QProgressBar*>("progressBar");
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(bar->height(), 20);
    EXPECT_EQ(widget->findChild<QPushButton*>("cancelButton")->text(), "Cancel");
    // The themed window font is not meant for progress windows.
    EXPECT_EQ(widget->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

TEST_F(ProgressWindowTest, StepsShowTheCounterAndMoveTheBar) {
    auto window = open(7);

    showProgressStep(*window, 3, 7);

    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->findChild<QLineEdit*>("counter")->text(), " - 3/7");
    EXPECT_EQ(widget->findChild<QProgressBar*>("progressBar")->value(), 3);
}

TEST_F(ProgressWindowTest, CancelButtonIsOneRequest) {
    auto window = open();
    showProgressStep(*window, 1, 5);

    clickCancel();

    // The first poll uses up the click, so the second finds none, and the window stays open for
    // the rest of the run.
    EXPECT_TRUE(window->takeCancelRequest());
    EXPECT_FALSE(window->takeCancelRequest());
    EXPECT_NE(shown(), nullptr);
}

TEST_F(ProgressWindowTest, AClosedWindowStaysClosedAndRequestsAtEveryPoll) {
    auto window = open();
    showProgressStep(*window, 1, 5);

    shown()->close();

    // Unlike a click, a closed window is not used up by a poll: it requests again each time, and
    // the step in between must not reopen it.
    EXPECT_TRUE(window->takeCancelRequest());
    showProgressStep(*window, 2, 5);
    EXPECT_TRUE(window->takeCancelRequest());
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(ProgressWindowTest, CloseByTheLoopHidesTheWindowWithoutARequest) {
    auto window = open();
    EXPECT_FALSE(window->takeCancelRequest());

    // Closing through the handle is the loop's own ending, so it must not count as the user's
    // request.
    window->close();

    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(window->takeCancelRequest());
}

TEST_F(ProgressWindowTest, CancelPollAsksForConfirmationOnlyAfterARequest) {
    auto window = open();
    // Armed although no box is expected: if one did open, it would be rejected and show up in
    // answered().
    ModalAnswer unexpected([](QDialog& box) { box.reject(); });

    EXPECT_FALSE(cancelPopup(*window));

    EXPECT_FALSE(unexpected.answered());
}

TEST_F(ProgressWindowTest, ConfirmedCancelEndsTheLoop) {
    auto window = open();
    showProgressStep(*window, 1, 5);
    clickCancel();
    QString title, text;
    ModalAnswer answer([&](QDialog& box) {
        // Title and text are copied while the box is open, before the click ends it.
        title = box.windowTitle();
        text = qobject_cast<QMessageBox*>(&box)->text();
        clickBoxButton(box, QMessageBox::Ok);
    });

    EXPECT_TRUE(cancelPopup(*window));

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(title, "中断確認");
    EXPECT_EQ(text, "本当に中断してもよろしいですか?");
}

TEST_F(ProgressWindowTest, AfterADeclinedCancelOfAClosedWindowTheNextPollAsksAgain) {
    auto window = open();
    showProgressStep(*window, 1, 5);
    shown()->close();
    {
        // The block ends this answer's life before the confirming one is set up, so each box meets
        // a single answer.
        ModalAnswer decline([](QDialog& box) { clickBoxButton(box, QMessageBox::Cancel); });
        EXPECT_FALSE(cancelPopup(*window));
        ASSERT_TRUE(decline.answered());
    }
    showProgressStep(*window, 2, 5);

    ModalAnswer confirm([](QDialog& box) { clickBoxButton(box, QMessageBox::Ok); });
    EXPECT_TRUE(cancelPopup(*window));
    EXPECT_TRUE(confirm.answered());
}

TEST_F(ProgressWindowTest, CancelButtonIsReachableWhileAToolWindowIsModal) {
    // A tool window runs its own modal loop; the run's progress window opens
    // from inside it and must still take the user's click.
    QDialog toolWindow;
    bool requested = false;
    // The zero timer fires only once exec() runs its event loop, so the progress window opens
    // while the dialog is already modal. accept() then ends that loop.
    QTimer::singleShot(0, &toolWindow, [&] {
        auto window = open();
        showProgressStep(*window, 1, 5);
        QWidget* widget = shown();
        // The click goes to the native window, so the button's centre has to be given in window
        // coordinates.
        auto* button = widget->findChild<QPushButton*>("cancelButton");
        // Through the window system, where blocked windows lose their input.
        QTest::mouseClick(widget->windowHandle(), Qt::LeftButton, {}, button->mapTo(widget, button->rect().center()));
        requested = window->takeCancelRequest();
        toolWindow.accept();
    });

    toolWindow.exec();

    EXPECT_TRUE(requested);
}

}  // namespace
}  // namespace torineo
