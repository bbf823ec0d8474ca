/*
 * Checks the dialogs shown to the user, with a scripted user interface in place of real windows.
 * ScopedScriptedUi stands in for the interface while it lives: calls append to ui.shown, and
 * replies are taken in order from ui.answers. The tests therefore queue answers first, call the
 * popup functions, and then compare the recorded kind, title and text. File deletion and the error
 * log work in a temporary folder.
 */
#include "core/popups.h"

#include <gtest/gtest.h>

#include "core/progress_bar.h"
#include "core/tool_switch.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// An empty expected means that the kind shows no dialog at all, which differs from showing an
// empty text.
struct PopupCase {
    int kind;
    std::string callerText;
    std::optional<std::string> expected;
};

class NumberedPopupTest : public ::testing::TestWithParam<PopupCase> {};

// callerText matters only for some kinds: 7 puts it at the start of the message as the file name,
// 90 adds it on a second line, and 8 ignores it. Kinds 1, 14 and 91 show nothing.
TEST_P(NumberedPopupTest, ShowsTheFixedTextTitledKakunin) {
    test::ScopedScriptedUi scripted;
    outputPopup(GetParam().kind, GetParam().callerText);
    if (!GetParam().expected) {
        EXPECT_TRUE(scripted.ui.shown.empty());
        return;
    }
    ASSERT_EQ(scripted.ui.shown.size(), 1u);
    EXPECT_EQ(scripted.ui.shown[0].kind, "message");
    EXPECT_EQ(scripted.ui.shown[0].title, "確認");
    EXPECT_EQ(scripted.ui.shown[0].text, *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NumberedPopupTest,
    ::testing::Values(
        PopupCase{7, "./defFolder/define.ini",
                  "./defFolder/define.iniが既にオープンされている可能性があります。\n閉じて下さい。"},
        PopupCase{8, "ignored",
                  "実行エラーが発生しました。\n詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。"},
        PopupCase{9, "", "処理が終了しました。"}, PopupCase{10, "", "処理が中断されました。"},
        PopupCase{11, "", "取得情報を読み込んでから、実行して下さい。"},
        PopupCase{12, "", "指定された値は既に存在します。\n変更する事が出来ませんでした。"},
        PopupCase{13, "", "処理を中断して、ここまでの結果を出力します。"},
        PopupCase{15, "", "ヤフオクのアクセス制限を超えました。\n1時間ほどお待ち頂いてから再実行して下さい。"},
        PopupCase{90, "detail", "その他のエラー\ndetail"}, PopupCase{14, "", std::nullopt},
        PopupCase{1, "", std::nullopt}, PopupCase{91, "", std::nullopt}));

TEST(Confirmations, YesNoAndToolSwitchAskWithTheirTitles) {
    test::ScopedScriptedUi scripted;
    // One answer for each of the three calls below, in order; a changed call order would pair
    // answers with the wrong question.
    scripted.ui.answers = {true, false, true};
    EXPECT_TRUE(popupYesNo("text", "title"));
    EXPECT_FALSE(popupChangeTool(1));
    EXPECT_TRUE(popupChangeTool(2));
    ASSERT_EQ(scripted.ui.shown.size(), 3u);
    EXPECT_EQ(scripted.ui.shown[0].title, "title");
    EXPECT_EQ(scripted.ui.shown[1].title, "ツール切替");
    EXPECT_EQ(scripted.ui.shown[1].text, "検索ツールに切り替えようとしています。\n切り替えてもよろしいですか?");
    EXPECT_EQ(scripted.ui.shown[2].text, "在庫管理ツールに切り替えようとしています。\n切り替えてもよろしいですか?");
}

TEST(DeleteFile, AsksAndDeletesOnlyAnExistingFileOnOk) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    // A missing file returns false without a question, so no answer is queued for this call.
    EXPECT_FALSE(popupDeleteFile("missing.csv"));
    EXPECT_TRUE(scripted.ui.shown.empty());

    test::writeFileBytes("kept.csv", "x");
    // The first answer declines and must leave the file in place; the second confirms and must
    // remove it.
    scripted.ui.answers = {false, true};
    EXPECT_FALSE(popupDeleteFile("kept.csv"));
    EXPECT_TRUE(std::filesystem::exists("kept.csv"));
    EXPECT_TRUE(popupDeleteFile("kept.csv"));
    EXPECT_FALSE(std::filesystem::exists("kept.csv"));
    ASSERT_EQ(scripted.ui.shown.size(), 2u);
    EXPECT_EQ(scripted.ui.shown[0].kind, "okcancel");
    EXPECT_EQ(scripted.ui.shown[0].title, "削除確認");
    EXPECT_EQ(scripted.ui.shown[0].text, "本当に削除してもよろしいですか?");
}

TEST(ProgressBar, CancelIsAskedAtEveryRequestUntilConfirmed) {
    test::ScopedScriptedUi scripted;
    auto [failed, window] = createProgressBar("取得中", "ヤフオク", 3);
    ASSERT_FALSE(failed);
    // Each cancelPopup call takes one cancel request, but an answer is used only when the request
    // is true. Four requests with three true ones therefore need exactly three answers.
    scripted.ui.cancelRequests = {false, true, true, true};
    scripted.ui.answers = {false, false, true};
    EXPECT_FALSE(cancelPopup(*window));  // no request: no question
    EXPECT_FALSE(cancelPopup(*window));  // declined
    EXPECT_FALSE(cancelPopup(*window));  // asked again, declined
    EXPECT_TRUE(cancelPopup(*window));   // confirmed
    // Filtered by kind so that other recorded dialogs do not enter the count.
    const auto questions = scripted.ui.shownOf("okcancel");
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].title, "中断確認");
    EXPECT_EQ(questions[0].text, "本当に中断してもよろしいですか?");
}

TEST(ProgressBar, StepsShowCounterAndFailureToBuildIsLogged) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    auto [failed, window] = createProgressBar("取得中", "ヤフオク", 2);
    ASSERT_FALSE(failed);
    showProgressStep(*window, 1, 2);
    showProgressStep(*window, 2, 2);
    EXPECT_EQ(scripted.ui.progressSteps, (std::vector<std::string>{" - 1/2", " - 2/2"}));

    // From here on creating a window fails, which must come back as failed with a null window
    // rather than as an exception.
    scripted.ui.failWindows = true;
    auto broken = createProgressBar("取得中", "ヤフオク", 2);
    EXPECT_TRUE(broken.failed);
    EXPECT_EQ(broken.window, nullptr);
    // The leading line break shows that the entry starts a new row whose first field is empty.
    EXPECT_NE(test::readFileBytes("logFolder/errFile.csv").find("\r\n,その他のエラー\r\n"), std::string::npos);
}

}  // namespace
}  // namespace torineo
