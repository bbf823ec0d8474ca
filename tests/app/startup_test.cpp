#include "app/startup.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::fixturePath;
using test::readFileBytes;

constexpr const char* START_TITLE = "トリネオ検索ツールV1.9.1/videzazI1.5.1";
constexpr const char* POPUP_EIGHT =
    "実行エラーが発生しました。\n詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。";

class Startup : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(Startup, ClosingTheStartWindowEndsQuietlyAndWritesTheDefinitionFile) {
    work.makeSettingsFolder();
    EXPECT_EQ(runStartup(), 0);
    ASSERT_EQ(scripted.ui.shown.size(), 1u);
    EXPECT_EQ(scripted.ui.shown[0].kind, "start");
    EXPECT_EQ(scripted.ui.shown[0].title, START_TITLE);
    EXPECT_EQ(scripted.ui.shown[0].text, "検索ツール|在庫管理ツール");
    EXPECT_EQ(readFileBytes("defFolder/define.ini"), readFileBytes(fixturePath("define/default.ini")));
    EXPECT_FALSE(std::filesystem::exists("logFolder/errFile.csv"));
}

TEST_F(Startup, WithoutSettingsFolderClosingLogsOneEntryAndShowsNoPopup) {
    EXPECT_EQ(runStartup(), 0);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    const std::string log = readFileBytes("logFolder/errFile.csv");
    EXPECT_EQ(log.find(",その他のエラー\r\n"), log.rfind(",その他のエラー\r\n"));
    EXPECT_NE(log.find(",その他のエラー\r\n"), std::string::npos);
}

TEST_F(Startup, OldLogFileIsRemovedWhenTheStartWindowOpens) {
    work.makeSettingsFolder();
    std::filesystem::create_directories("logFolder");
    test::writeFileBytes("logFolder/logFile.csv", "old");
    runStartup();
    EXPECT_FALSE(std::filesystem::exists("logFolder/logFile.csv"));
}

TEST_F(Startup, StartWindowThatCannotBeBuiltEndsInPopupEight) {
    work.makeSettingsFolder();
    scripted.ui.failWindows = true;
    runStartup();
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, POPUP_EIGHT);
    EXPECT_TRUE(std::filesystem::exists("defFolder/define.ini"));
}

TEST_F(Startup, UnreadableDefinitionFileSkipsTheStartWindowAndIsReplaced) {
    work.makeSettingsFolder();
    test::writeFileBytes("defFolder/define.ini", test::undecodableBytes());
    runStartup();
    EXPECT_TRUE(scripted.ui.shownOf("start").empty());
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, POPUP_EIGHT);
    EXPECT_EQ(readFileBytes("defFolder/define.ini"), readFileBytes(fixturePath("define/default.ini")));
}

}  // namespace
}  // namespace torineo
