// The Ui of a run without windows: what it writes, what it logs and how it
// answers.

#include "app/console_ui.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/error_log.h"
#include "core/popups.h"
#include "core/progress_bar.h"
#include "searchrun/resume_check.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using namespace std::chrono_literals;

// Installs a ConsoleUi with a report path and three terms, one of them empty, and collects what it
// writes in `out`. The tests then call either the console itself or the popup functions that go
// through the installed Ui.
class ConsoleUiTest : public ::testing::Test {
protected:
    ConsoleUiTest() {
        state.fields.startPage = "3";
        setUi(&console);
    }
    // Runs before the members are destroyed, so the installed pointer does not outlive `console`.
    ~ConsoleUiTest() override { setUi(nullptr); }

    // The commands the main window gives until it is closed.
    static std::vector<std::pair<SearchMainCommand, std::string>> commandsOf(SearchMainWindow& window) {
        std::vector<std::pair<SearchMainCommand, std::string>> commands;
        // The limit keeps a window that never closes from hanging the test; the longest list
        // expected is five commands.
        for (int asked = 0; asked < 10; ++asked) {
            const SearchMainWindowEvent event = window.waitForEvent();
            // Holds for the Closed event too: each event carries the fields the window was opened
            // with.
            EXPECT_EQ(event.fields.startPage, "3");
            commands.emplace_back(event.command, event.editText);
            if (event.command == SearchMainCommand::Closed) break;
        }
        return commands;
    }

    // Declared first, so the working folder is there before the other members are built and goes
    // after them.
    test::TempWorkDir work;
    std::ostringstream out;
    ConsoleUi console{{std::string("/reports/report.txt"), {"yamada", "", "カメラ"}}, out, 1ms};
    SearchMainWindowState state;
};

TEST_F(ConsoleUiTest, PopupsAreWrittenOnOneLineAndLogged) {
    outputPopup(15);
    // The line break inside the message becomes a space on the console, while the log entry keeps
    // it.
    EXPECT_EQ(out.str(), "確認: ヤフオクのアクセス制限を超えました。 1時間ほどお待ち頂いてから再実行して下さい。\n");
    EXPECT_EQ(
        test::loggedMessages(),
        std::vector<std::string>{"ヤフオクのアクセス制限を超えました。\n1時間ほどお待ち頂いてから再実行して下さい。"});
}

TEST_F(ConsoleUiTest, AFileHeldOpenIsWaitedForAndToldOnce) {
    const std::string held = *popupText(7, "./resultsFolder/在庫管理結果.csv");
    // Three identical messages must give one line and one log entry; the different popup after
    // them must still come through.
    for (int poll = 0; poll < 3; ++poll) console.showMessage("確認", held);
    outputPopup(9);
    EXPECT_EQ(out.str(), "確認: " + held.substr(0, held.find('\n')) + " 閉じて下さい。\n確認: 処理が終了しました。\n");
    EXPECT_EQ(test::loggedMessages(), (std::vector<std::string>{held, "処理が終了しました。"}));
}

TEST_F(ConsoleUiTest, APopupTheLogCannotTakeIsWrittenWithoutLoggingItAgain) {
    // A file with the folder's name keeps the log from being written.
    test::writeFileBytes("logFolder", "a file where the folder belongs");
    const int missedBefore = missedErrorLogEntries();
    outputPopup(9);
    // Exactly one more missed entry: reporting the failed logging must not try to log again.
    EXPECT_EQ(missedErrorLogEntries(), missedBefore + 1);
    EXPECT_TRUE(out.str().starts_with("確認: 処理が終了しました。\n確認: その他のエラー errorCode:0")) << out.str();
}

TEST_F(ConsoleUiTest, QuestionsAreAnsweredAsAPatrolNeeds) {
    EXPECT_TRUE(popupYesNo("前回はアクセス制限のため 3/10 件目で中断しました。続きから確認しますか?", "確認"));
    const std::unique_ptr<ProgressWindow> progress = console.openProgressWindow("ヤフオク情報取得中", "", 2);
    EXPECT_FALSE(cancelPopup(*progress));
    test::writeFileBytes("kept.csv", "x");
    EXPECT_FALSE(popupDeleteFile("kept.csv"));
    EXPECT_TRUE(std::filesystem::exists("kept.csv"));
    EXPECT_EQ(console.chooseOpenFile("出品レポート", "./", {}), "/reports/report.txt");
    // Two lines are the whole output, so opening the progress window, the cancel question and the
    // file choice wrote nothing.
    EXPECT_EQ(out.str(),
              "確認: 前回はアクセス制限のため 3/10 件目で中断しました。続きから確認しますか? はい\n"
              "削除確認: 本当に削除してもよろしいですか? キャンセル\n");
}

TEST_F(ConsoleUiTest, TheMainWindowRunsTheTermsOnceThenCloses) {
    using enum SearchMainCommand;
    const std::unique_ptr<SearchMainWindow> first = console.openSearchMainWindow(state);
    // The empty term is passed on as an Add like the others; leaving it out is not the console's
    // task.
    EXPECT_EQ(commandsOf(*first), (std::vector<std::pair<SearchMainCommand, std::string>>{
                                      {Add, "yamada"}, {Add, ""}, {Add, "カメラ"}, {Extract, ""}, {Closed, ""}}));
    // A second window from the same console closes at once, so the console, not the window,
    // remembers that the terms were given.
    const std::unique_ptr<SearchMainWindow> again = console.openSearchMainWindow(state);
    EXPECT_EQ(commandsOf(*again), (std::vector<std::pair<SearchMainCommand, std::string>>{{Closed, ""}}));
}

TEST_F(ConsoleUiTest, AResumedSearchRunStandsForTheTerms) {
    // Answering the resume question with yes uses up the terms, so even the first main window
    // gives no Add.
    EXPECT_TRUE(popupYesNo(std::string(RESUME_QUESTION), std::string(RESUME_TITLE)));
    const std::unique_ptr<SearchMainWindow> window = console.openSearchMainWindow(state);
    EXPECT_EQ(window->waitForEvent().command, SearchMainCommand::Closed);
}

TEST_F(ConsoleUiTest, ProgressIsOneLineAtTheFirstStepAndOneAtTheEnd) {
    {
        // The inner block destroys the progress window before the busy window opens, which puts
        // its last line ahead of the busy text.
        const std::unique_ptr<ProgressWindow> progress = console.openProgressWindow("出稿ファイル作成中", "", 3);
        for (int step = 1; step <= 2; ++step) showProgressStep(*progress, step, 3);
    }
    const std::unique_ptr<BusyWindow> busy = console.openBusyWindow("", "", "設定ファイルを読み込んでいます。");
    EXPECT_EQ(out.str(), "出稿ファイル作成中 1/3\n出稿ファイル作成中 2/3\n設定ファイルを読み込んでいます。\n");
}

TEST_F(ConsoleUiTest, WindowsThatNeedAPersonAreRefused) {
    EXPECT_THROW(std::ignore = console.runStartWindow("", {}), std::logic_error);
    EXPECT_THROW(std::ignore = console.openEditorWindow({}), std::logic_error);
    // The inventory window is not refused like the two above: it opens and reports Closed.
    EXPECT_EQ(console.openInventToolWindow({})->waitForEvent(), InventToolCommand::Closed);
}

}  // namespace
}  // namespace torineo
