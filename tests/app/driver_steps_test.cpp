// The driver steps inside the start-up sequence, with the search tool chosen
// in a working folder that has the default settings and no driver yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "core/site_addresses.h"
#include "sites/driver_site.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

constexpr const char* DRIVER_ERROR = "Chromeドライバー更新でエラーが発生しました。";
constexpr const char* POPUP_EIGHT =
    "実行エラーが発生しました。\n詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。";

// Runs the whole start-up in a temporary folder with scripted windows and a local driver site.
// Each test must call indexSiteAt before runStartup to say where the driver index is looked for.
class DriverStepsAtStartup : public ::testing::Test {
protected:
    DriverStepsAtStartup() {
        // The target is a relative path; `work` is already built when this body runs.
        fs::copy(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder", "defFolder");
        // Presses "実行" with tool 1, the search tool, chosen.
        scripted.ui.startAnswers = {{true, 1}};
    }
    // The file has to be written before the addresses are loaded, or the load would miss the new
    // one.
    void indexSiteAt(const std::string& address) const {
        test::writeFileBytes("defFolder/sites.ini", "driver_index = " + address + "\n");
        loadSiteAddresses();
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    test::DriverSite site;
};

TEST_F(DriverStepsAtStartup, WithoutNetworkThePackagedDriverBecomesTheActiveOneAndTheToolOpens) {
    indexSiteAt("http://127.0.0.1:9");  // the discard port: nobody listens there

    runStartup();

    EXPECT_EQ(scripted.ui.shownOf("mainwindow").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    EXPECT_EQ(test::readFileBytes("driver/chromedriver"), test::systemDriverBytes());
    // Keeps what stands before the first dot: a version 120.0.1 gives "V120".
    const std::string major = "V" + test::systemDriverVersion().substr(0, test::systemDriverVersion().find('.'));
    EXPECT_EQ(test::readFileBytes("driver/otherDriver/driverVersion.lst"), major + "\r\n");
    // The missed update is on record.
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{DRIVER_ERROR});
}

TEST_F(DriverStepsAtStartup, ChangedIndexPageStopsStartUpWithPopupEight) {
    // A page that answers but lists no driver. Unlike a missing network, this has to stop the
    // start-up.
    site.setIndexPage("<html><body><h1>Chrome for Testing</h1><p>Moved.</p></body></html>");
    indexSiteAt(site.address());

    runStartup();

    EXPECT_TRUE(scripted.ui.shownOf("mainwindow").empty());
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, POPUP_EIGHT);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{DRIVER_ERROR});
    // The packaged driver must not be put in place as a fallback here.
    EXPECT_FALSE(fs::exists("driver/chromedriver"));
}

// What the user sees from "実行" on: the start window, then a window saying
// what is being checked, gone before the tool's window or the popup.
std::vector<std::string> screensOf(const test::ScriptedUi& ui) {
    std::vector<std::string> screens;
    // Walks the record in the order shown and skips kinds not named below, so other entries do not
    // disturb the comparison.
    for (const test::Shown& shown : ui.shown) {
        if (shown.kind == "busy") screens.push_back("busy: " + shown.title + " / " + shown.text);
        if (shown.kind == "busy-line") screens.push_back("line: " + shown.text);
        if (shown.kind == "busy-closed" || shown.kind == "start" || shown.kind == "mainwindow" ||
            shown.kind == "message")
            screens.push_back(shown.kind);
    }
    return screens;
}

TEST_F(DriverStepsAtStartup, AWindowSaysWhatIsCheckedFromExecuteUntilTheToolsWindowOpens) {
    indexSiteAt("http://127.0.0.1:9");

    runStartup();

    // The complete list is compared, so an added, missing or reordered step fails the test;
    // "busy-closed" has to come before "mainwindow".
    EXPECT_EQ(screensOf(scripted.ui),
              (std::vector<std::string>{
                  "start", "busy: トリネオ検索ツールV1.9.1 / 起動しています。しばらくお待ち下さい。",
                  "line: 設定ファイルを読み込んでいます。", "line: ブラウザドライバーの保管場所を確認しています。",
                  "line: 最新のブラウザドライバーを確認しています。",
                  "line: ブラウザドライバーでChromeが起動するか確認しています。", "busy-closed", "mainwindow"}));
}

TEST_F(DriverStepsAtStartup, AFailedStepClosesTheWindowBeforePopupEight) {
    site.setIndexPage("<html><body><h1>Chrome for Testing</h1><p>Moved.</p></body></html>");
    indexSiteAt(site.address());
    // Replaces the fixture's answer with tool 2, so the busy window must carry that tool's title.
    scripted.ui.startAnswers = {{true, 2}};

    runStartup();

    const std::vector<std::string> screens = screensOf(scripted.ui);
    // Stops the test here if the list is too short for the index and the two last entries read
    // below.
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens[1], "busy: videzazI1.5.1 / 起動しています。しばらくお待ち下さい。");
    // Just the end is compared, which leaves the number of progress lines before the failure open.
    EXPECT_EQ(std::vector<std::string>(screens.end() - 2, screens.end()),
              (std::vector<std::string>{"busy-closed", "message"}));
}

TEST_F(DriverStepsAtStartup, AProgressWindowThatCannotBeBuiltLeavesStartUpGoing) {
    indexSiteAt("http://127.0.0.1:9");
    // Makes opening the busy window fail; the start-up has to go on without it.
    scripted.ui.failBusyWindow = true;

    runStartup();

    EXPECT_EQ(scripted.ui.shownOf("mainwindow").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    // The order matters: the window's failure is logged first, then the missed driver update, and
    // neither brings up a message.
    EXPECT_EQ(test::loggedMessages(), (std::vector<std::string>{"その他のエラー", DRIVER_ERROR}));
}

}  // namespace
}  // namespace torineo
