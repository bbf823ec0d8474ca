/*
 * Runs the program's start-up in a temporary working folder, with a scripted user interface in
 * place of real windows. A test lays out the files it needs, calls runStartup once, then compares
 * the windows that were recorded and the files left behind. Paths are mostly relative, so the
 * tests depend on the working folder that the fixture sets up. The second fixture adds a run left
 * on disk and an opener script found through PATH, to follow what happens when the user declines
 * to resume.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/site_addresses.h"
#include "records/exec_info.h"
#include "sites/driver_site.h"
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
    // The expected bytes come from a fixture, so any change in the written defaults, down to a
    // line end, fails here.
    EXPECT_EQ(readFileBytes("defFolder/define.ini"), readFileBytes(fixturePath("define/default.ini")));
    EXPECT_FALSE(std::filesystem::exists("logFolder/errFile.csv"));
}

TEST_F(Startup, WithoutSettingsFolderClosingLogsOneEntryAndShowsNoPopup) {
    EXPECT_EQ(runStartup(), 0);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    const std::string log = readFileBytes("logFolder/errFile.csv");
    // Equal first and last positions mean one entry at most. Both are npos in a log without the
    // entry, which the next line rules out.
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
    // A start window that fails still leaves the definition file written. In the two tests below,
    // what stands at that path is left alone.
    EXPECT_TRUE(std::filesystem::exists("defFolder/define.ini"));
}

// The user's file is kept for them to mend, not written over at exit.
TEST_F(Startup, UnreadableDefinitionFileSkipsTheStartWindowAndIsKept) {
    work.makeSettingsFolder();
    const std::string undecodable = test::undecodableBytes();
    test::writeFileBytes("defFolder/define.ini", undecodable);
    runStartup();
    EXPECT_TRUE(scripted.ui.shownOf("start").empty());
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, POPUP_EIGHT);
    EXPECT_EQ(readFileBytes("defFolder/define.ini"), undecodable);
}

TEST_F(Startup, FolderInPlaceOfTheDefinitionFileEndsInPopupEightAndStays) {
    work.makeSettingsFolder();
    std::filesystem::create_directory("defFolder/define.ini");
    runStartup();
    EXPECT_TRUE(scripted.ui.shownOf("start").empty());
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, POPUP_EIGHT);
    // A plain existence check would also pass for a file written in the folder's place.
    EXPECT_TRUE(std::filesystem::is_directory("defFolder/define.ini"));
}

// An interrupted search run on disk, a stand-in file manager on PATH, and the
// search tool chosen in the start window.
class DeclinedResume : public Startup {
protected:
    // PATH is copied into a string before setenv replaces it. The steps depend on their order: the
    // default files come first, then sites.ini with the local driver site's address, and only then
    // are the addresses loaded.
    DeclinedResume() : previousPath_(std::getenv("PATH")) {
        std::filesystem::copy(std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder", "defFolder");
        driverSite.setStable(test::systemDriverVersion());
        test::writeFileBytes("defFolder/sites.ini", "driver_index = " + driverSite.address() + "\n");
        loadSiteAddresses();
        std::filesystem::create_directories("bin");
        // The script writes to opened.tmp and renames it, so a reader that sees "opened" finds the
        // whole text. echo adds the line end that the test expects after the folder.
        test::writeFileBytes("bin/xdg-open", "#!/bin/sh\necho \"$1\" > \"" + (work.path() / "opened.tmp").string() +
                                                 "\"\nmv \"" + (work.path() / "opened.tmp").string() + "\" \"" +
                                                 (work.path() / "opened").string() + "\"\n");
        std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
        ::setenv("PATH", ((work.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
        scripted.ui.startAnswers = {{true, 1}};
    }
    // The environment belongs to the whole process, so a changed PATH would reach the tests that
    // run after this one.
    ~DeclinedResume() override { ::setenv("PATH", previousPath_.c_str(), 1); }

    // The date in the record and the digits in the file names are the same moment: 2024/05/06
    // 07:08:09 and 20240506070809. Both files get three header lines plus listingRows rows, so 3
    // gives six lines and 0 gives headers alone.
    void interruptedRun(long long listingRows) {
        ASSERT_FALSE(writeExecResult({{"seller_a", 1, 2, "2024/05/06 07:08:09", std::nullopt, 1, 20, 20, 10, 10, 10,
                                       listingRows, listingRows, listingRows, listingRows}})
                         .failed);
        std::filesystem::create_directories("priceFolder");
        std::string rows = "h1\r\nh2\r\nh3\r\n";  // three header lines
        for (long long row = 0; row < listingRows; ++row) rows += "ANY_x\t\r\n";
        test::writeFileBytes(std::filesystem::u8path("resultsFolder/Amazon新規_20240506070809.txt"), rows);
        test::writeFileBytes(std::filesystem::u8path("priceFolder/価格改定_20240506070809.txt"), rows);
    }

    std::string opened() const {
        // Polls up to 200 times at 50 ms, ten seconds in all, since the opener may finish after
        // runStartup has returned. An empty result means that its file never appeared.
        for (int i = 0; i < 200 && !std::filesystem::exists("opened"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::filesystem::exists("opened") ? readFileBytes("opened") : "";
    }

private:
    test::DriverSite driverSite;
    std::string previousPath_;
};

TEST_F(DeclinedResume, KeptListingsAreShownInTheResultsFolder) {
    interruptedRun(3);
    runStartup();

    ASSERT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, "処理を中断して、ここまでの結果を出力します。");
    EXPECT_EQ(opened(), (work.path() / "resultsFolder").string() + "/\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path("resultsFolder/実行結果.csv")));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("resultsFolder/Amazon新規_20240506070809.txt")));
    EXPECT_TRUE(scripted.ui.shownOf("mainwindow").empty());
}

TEST_F(DeclinedResume, WithoutListingsEverythingGoesQuietly) {
    interruptedRun(0);
    runStartup();

    EXPECT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path("resultsFolder/Amazon新規_20240506070809.txt")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path("priceFolder/価格改定_20240506070809.txt")));
    // Gives an opener started by mistake time to leave its file. opened() would wait its full ten
    // seconds for a file that should not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists("opened"));
}

}  // namespace
}  // namespace torineo
