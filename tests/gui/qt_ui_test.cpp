/*
 * Drives the real dialogs of the Qt user interface: messages, questions, short notices and the
 * file chooser. The blocking calls return only when their dialog closes, so each test first arms a
 * ModalAnswer whose callback records what the dialog shows and then answers it. The checks follow
 * once the call has returned, beginning with whether a dialog was answered at all. The notices do
 * not block, so those tests look for the window themselves and wait for it to disappear.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <filesystem>
#include <functional>

#include "core/popups.h"
#include "gui/theme.h"
#include "support/qt_test_app.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::clickBoxButton;
using test::ModalAnswer;

// What a message box showed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Starts as a value other than the expected PlainText, so a box that was never recorded cannot
    // pass the format check.
    Qt::TextFormat format = Qt::AutoText;
    QFont font;
};

// Copies everything out, because the box is gone by the time the test compares. The reference cast
// throws std::bad_cast if the dialog is not a message box.
BoxSeen seeBox(QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    return {box.windowTitle(), box.text(), box.standardButtons(), box.textFormat(), box.font()};
}

class QtUiTest : public ::testing::Test {
protected:
    test::ScopedQtUi qtUi;
};

TEST_F(QtUiTest, MessageShowsTitleAndLinesInTheWindowFontWithOneOkButton) {
    BoxSeen seen;
    ModalAnswer answer([&](QDialog& box) {
        seen = seeBox(box);
        clickBoxButton(box, QMessageBox::Ok);
    });

    qtUi.ui.showMessage("確認", "一行目。\n<b>二行目</b>");

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(seen.title, "確認");
    EXPECT_EQ(seen.text, "一行目。\n<b>二行目</b>");
    EXPECT_EQ(seen.format, Qt::PlainText);  // the break shows as a line break, the tags as text
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen.font.family(), uiFont().family());
    EXPECT_EQ(seen.font.pointSize(), 12);
}

TEST_F(QtUiTest, ClosingAMessageReturns) {
    // Closes the box without pressing a button; the call has to return all the same and leave no
    // modal window behind to block the others.
    ModalAnswer answer([](QDialog& box) { box.close(); });

    qtUi.ui.showMessage("確認", "処理が終了しました。");

    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

enum class Question { YesNo, OkCancel };

// One question, the user's reaction to it and the answer the caller should get.
struct QuestionCase {
    const char* name;
    Question question;
    std::optional<QMessageBox::StandardButton> click;  // nothing: the user closes the box
    bool expected;
};

// Takes the fixture's user interface and adds the case, so one test body covers both kinds of
// question.
class QtUiQuestionTest : public QtUiTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QtUiQuestionTest, AnswersFromTheClickedButtonAndClosingDeclines) {
    const QuestionCase& c = GetParam();
    BoxSeen seen;
    ModalAnswer answer([&](QDialog& box) {
        seen = seeBox(box);
        if (c.click) {
            clickBoxButton(box, *c.click);
        } else {
            box.close();
        }
    });

    // Both questions give a plain bool, so closing the box cannot be told from No or Cancel:
    // ClosedYesNo and No both expect false.
    const bool result = c.question == Question::YesNo ? qtUi.ui.askYesNo("題名", "よろしいですか?")
                                                      : qtUi.ui.askOkCancel("題名", "よろしいですか?");

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen.title, "題名");
    EXPECT_EQ(seen.text, "よろしいですか?");
    EXPECT_EQ(seen.buttons, c.question == Question::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                          : QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(seen.font.family(), uiFont().family());
    EXPECT_EQ(seen.font.pointSize(), 12);
}

// The closing function turns the case name into the end of the test name, such as "/ClosedYesNo".
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, QtUiQuestionTest,
                         ::testing::Values(QuestionCase{"Yes", Question::YesNo, QMessageBox::Yes, true},
                                           QuestionCase{"No", Question::YesNo, QMessageBox::No, false},
                                           QuestionCase{"ClosedYesNo", Question::YesNo, std::nullopt, false},
                                           QuestionCase{"Ok", Question::OkCancel, QMessageBox::Ok, true},
                                           QuestionCase{"Cancel", Question::OkCancel, QMessageBox::Cancel, false},
                                           QuestionCase{"ClosedOkCancel", Question::OkCancel, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtUiTest, EnginePopupsReachTheScreenWithTheirOwnTitles) {
    // Kept outside the blocks so the records outlive the answers that fill them.
    BoxSeen popup, question;
    {
        ModalAnswer answer([&](QDialog& box) {
            popup = seeBox(box);
            clickBoxButton(box, QMessageBox::Ok);
        });
        // This call names neither a user interface nor a title, so the box must come through the
        // one the fixture holds. The number 8 selects the error text checked below.
        outputPopup(8);
        ASSERT_TRUE(answer.answered());
    }
    bool yes = false;
    {
        ModalAnswer answer([&](QDialog& box) {
            question = seeBox(box);
            clickBoxButton(box, QMessageBox::Yes);
        });
        // Here the caller gives the title, and the result must come back through the same path as
        // true.
        yes = popupYesNo("切り替えてもよろしいですか?", "ツール切替");
        ASSERT_TRUE(answer.answered());
    }

    EXPECT_EQ(popup.title, "確認");
    EXPECT_EQ(popup.text, "実行エラーが発生しました。\n詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。");
    EXPECT_EQ(question.title, "ツール切替");
    EXPECT_EQ(question.text, "切り替えてもよろしいですか?");
    EXPECT_TRUE(yes);
}

TEST_F(QtUiTest, QuickMessageReturnsAtOnceAndVanishesByItself) {
    qtUi.ui.showQuickMessage("お知らせ", "保存しました。", 50);

    // A QPointer turns null when its widget is destroyed, so the wait below proves that the window
    // is deleted and not merely hidden.
    QPointer<QWidget> message = test::findTopLevel("お知らせ");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(message.data())->text(), "保存しました。");
    EXPECT_EQ(message->font().family(), uiFont().family());
    // qWaitFor keeps handling events while it waits, which lets the 50 ms run out; it gives up
    // after five seconds by default.
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.isNull(); }));
}

TEST_F(QtUiTest, QuickMessagesBackToBackShareOneWindow) {
    // Fifty calls without a wait in between would leave up to fifty windows if each opened its
    // own. One window must remain, showing the text of the last call, "50件目を取得中".
    for (int n = 1; n <= 50; ++n) qtUi.ui.showQuickMessage("進行", std::to_string(n) + "件目を取得中", 50);

    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // topLevelWidgets() also lists hidden windows, so visibility is checked before counting.
        if (widget->windowTitle() == "進行" && widget->isVisible()) ++shown;
    }
    EXPECT_EQ(shown, 1);
    QPointer<QWidget> message = test::findTopLevel("進行");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(message.data())->text(), "50件目を取得中");
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.isNull(); }));
    // The next message after it vanished gets a window of its own again.
    qtUi.ui.showQuickMessage("進行", "次", 50);
    message = test::findTopLevel("進行");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.isNull(); }));
}

class QtUiOpenFileTest : public QtUiTest {
protected:
    void SetUp() override {
        // The folder has to exist before the file can be written into it.
        std::filesystem::create_directory(workDir.path() / "reports");
        test::writeFileBytes(chosen(), "sku\tasin\r\n");
    }
    std::filesystem::path folder() const { return workDir.path() / "reports"; }
    // The Japanese file name also tests that the path survives the conversions between QString and
    // std::string.
    std::filesystem::path chosen() const { return folder() / "出品レポート.txt"; }

    test::TempWorkDir workDir;
};

TEST_F(QtUiOpenFileTest, OpensInTheFolderWithTheFiltersAndGivesTheChosenPath) {
    QString directory;
    QStringList filters;
    ModalAnswer answer([&](QDialog& dialog) {
        auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
        // Folder and filters are read while the dialog is open, before the choice closes it.
        directory = fileDialog.directory().absolutePath();
        filters = fileDialog.nameFilters();
        fileDialog.selectFile(QString::fromStdString(chosen().string()));
        dialog.accept();  // through QDialog: QFileDialog's accept() checks the choice
    });

    const auto path = qtUi.ui.chooseOpenFile("レポート選択", folder().string(),
                                             {{"テキストファイル", "*.txt"}, {"すべてのファイル", "*"}});

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(directory, QString::fromStdString(folder().string()));
    // Each pair of name and pattern becomes one Qt filter, so "テキストファイル" with "*.txt" reads
    // "テキストファイル (*.txt)", in the order given.
    EXPECT_EQ(filters, QStringList({"テキストファイル (*.txt)", "すべてのファイル (*)"}));
    ASSERT_TRUE(path.has_value());
    // Compared as paths, so a different style of separator makes no difference.
    EXPECT_EQ(std::filesystem::path(*path), chosen());
}

TEST_F(QtUiOpenFileTest, CancellingGivesNothing) {
    // A cancelled dialog must give an empty optional, which the caller can tell from any path.
    ModalAnswer answer([](QDialog& dialog) { dialog.reject(); });

    const auto path = qtUi.ui.chooseOpenFile("レポート選択", folder().string(), {{"テキストファイル", "*.txt"}});

    ASSERT_TRUE(answer.answered());
    EXPECT_FALSE(path.has_value());
}

}  // namespace
}  // namespace torineo
