/*
 * Runs runChosenTool with a scripted interface and checks which windows it opens, in what order,
 * and what it reports back. A test queues window commands, answers and file choices in scripted.ui
 * before the call, and a window that runs out of commands closes, which ends the run. The session
 * belongs to the test, so loaded tables can be read from it afterwards. The result keeps two
 * outcomes apart: failed for an error, and exitFlag for a resume that was declined.
 */
#include "app/tool_launcher.h"

#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/site_addresses.h"
#include "records/exec_info.h"
#include "settings/session.h"
#include "sites/driver_site.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// The constructor body runs after all members are built, so driverSite can give its address
// although it is declared last.
class ToolLauncher : public ::testing::Test {
protected:
    // The driver index names the system's own driver, so the driver steps find nothing to download.
    ToolLauncher() {
        work.makeSettingsFolder();
        driverSite.setStable(test::systemDriverVersion());
        test::writeFileBytes("defFolder/sites.ini", "driver_index = " + driverSite.address() + "\n");
        // Comes after sites.ini is written, as the loaded addresses must name this test's driver
        // site.
        loadSiteAddresses();
    }
    test::TempWorkDir work;
    Session session;
    test::ScopedScriptedUi scripted;
    test::DriverSite driverSite;
};

TEST_F(ToolLauncher, LoadsOptionsAndTablesBeforeTheTool) {
    test::writeFileBytes(std::filesystem::u8path("defFolder/ブラックリスト2.txt"), "seller\r\n");
    EXPECT_FALSE(runChosenTool(INVENT_TOOL_KIND, session).failed);
    // The "\r\n" of the file is not part of the entry.
    EXPECT_EQ(session.stcBlackList2, ListTable{"seller"});
    EXPECT_EQ(scripted.ui.shownOf("inventwindow").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(ToolLauncher, SearchToolOpensItsMainWindowUntilClosed) {
    // The tests here that reach the search tool's main window put this file in place first. The
    // declined resume below ends before that window and does without it.
    std::filesystem::copy_file(
        std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / std::filesystem::u8path("共通定義.txt"),
        std::filesystem::u8path("defFolder/共通定義.txt"));
    const ToolRunResult tool = runChosenTool(SEARCH_TOOL_KIND, session);
    EXPECT_FALSE(tool.failed) << ::testing::PrintToString(test::loggedMessages());
    EXPECT_FALSE(tool.exitFlag);
    EXPECT_EQ(scripted.ui.shownOf("mainwindow").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("message").empty());
}

TEST_F(ToolLauncher, DeclinedResumeIsPassedOn) {
    // Leaves the record of an unfinished run. No answer is queued, so the offer to resume counts
    // as declined, which is no error but sets exitFlag.
    ASSERT_FALSE(
        writeExecResult({{"seller_a", 1, 2, "2024/05/06 07:08:09", std::nullopt, 1, 20, 20, 0, 0, 0, 0, 0, 0, 0}})
            .failed);
    const ToolRunResult tool = runChosenTool(SEARCH_TOOL_KIND, session);
    EXPECT_FALSE(tool.failed);
    EXPECT_TRUE(tool.exitFlag);
    EXPECT_TRUE(scripted.ui.shownOf("mainwindow").empty());
}

TEST_F(ToolLauncher, ToolsSwitchBackAndForthUntilTheLastWindowCloses) {
    std::filesystem::copy_file(
        std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / std::filesystem::u8path("共通定義.txt"),
        std::filesystem::u8path("defFolder/共通定義.txt"));
    const test::ScriptedMainWindowStep changeTool{{}, SearchMainCommand::ChangeTool};
    // Two changes from the main window and one from the inventory window give search, inventory,
    // search, inventory. The last window finds its queue used up and closes.
    scripted.ui.mainWindowSteps = {changeTool, changeTool};
    scripted.ui.inventWindowSteps = {InventToolCommand::ChangeTool};
    scripted.ui.answers = {true, true, true};

    const ToolRunResult tool = runChosenTool(SEARCH_TOOL_KIND, session);
    EXPECT_FALSE(tool.failed) << ::testing::PrintToString(test::loggedMessages());
    EXPECT_FALSE(tool.exitFlag);
    std::vector<std::string> windows;
    for (const test::Shown& shown : scripted.ui.shown) windows.push_back(shown.kind);
    const std::string toInventory = "在庫管理ツールに切り替えようとしています。\n切り替えてもよろしいですか?";
    const std::string toSearch = "検索ツールに切り替えようとしています。\n切り替えてもよろしいですか?";
    // The busy window with its four lines comes once, so a switch does not show it again. Each
    // question is asked while the old window is still open, and that window closes before the next
    // one opens.
    EXPECT_EQ(windows, (std::vector<std::string>{"busy", "busy-line", "busy-line", "busy-line", "busy-line",
                                                 "busy-closed", "mainwindow", "yesno", "mainwindow-closed",
                                                 "inventwindow", "yesno", "inventwindow-closed", "mainwindow", "yesno",
                                                 "mainwindow-closed", "inventwindow"}));
    const auto questions = scripted.ui.shownOf("yesno");
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].text, toInventory);
    EXPECT_EQ(questions[1].text, toSearch);
    EXPECT_EQ(questions[2].text, toInventory);
    EXPECT_EQ(questions[0].title, "ツール切替");
}

TEST_F(ToolLauncher, DeclinedSwitchKeepsTheInventoryWindow) {
    test::writeFileBytes("report.txt", "出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n");
    scripted.ui.chosenFiles = {(std::filesystem::current_path() / "report.txt").string()};
    scripted.ui.inventWindowSteps = {InventToolCommand::Load, InventToolCommand::ChangeTool};
    // The only answer is a no, so the same window stays open and keeps the row it loaded.
    scripted.ui.answers = {false};

    EXPECT_FALSE(runChosenTool(INVENT_TOOL_KIND, session).failed);
    EXPECT_EQ(scripted.ui.shownOf("inventwindow").size(), 1u);
    EXPECT_TRUE(scripted.ui.shownOf("mainwindow").empty());
    ASSERT_EQ(scripted.ui.inventWindow.rows.size(), 1u);
    EXPECT_EQ(scripted.ui.inventWindow.rows[0].sku, "ANY_x1");
}

TEST_F(ToolLauncher, LoadedReportOutlivesASwitchAwayAndBack) {
    std::filesystem::copy_file(
        std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / std::filesystem::u8path("共通定義.txt"),
        std::filesystem::u8path("defFolder/共通定義.txt"));
    test::writeFileBytes("report.txt", "出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n");
    // One file is queued and only the first inventory window has a Load command, so the row in the
    // second one can come only from the earlier load.
    scripted.ui.chosenFiles = {(std::filesystem::current_path() / "report.txt").string()};
    scripted.ui.inventWindowSteps = {InventToolCommand::Load, InventToolCommand::ChangeTool};
    scripted.ui.mainWindowSteps = {{{}, SearchMainCommand::ChangeTool}};
    scripted.ui.answers = {true, true};

    EXPECT_FALSE(runChosenTool(INVENT_TOOL_KIND, session).failed) << ::testing::PrintToString(test::loggedMessages());
    const auto windows = scripted.ui.shownOf("inventwindow");
    ASSERT_EQ(windows.size(), 2u);
    // The window opened after the switch back shows the report loaded before it.
    ASSERT_EQ(scripted.ui.inventWindow.rows.size(), 1u);
    EXPECT_EQ(scripted.ui.inventWindow.rows[0].sku, "ANY_x1");
    EXPECT_EQ(scripted.ui.inventWindow.rows[0].price, "100");
}

TEST_F(ToolLauncher, FailedLoadEndsWithoutRunningTheTool) {
    // The 0 under this heading is what makes the load fail.
    test::writeFileBytes(std::filesystem::u8path("defFolder/共通定義.txt"), "<ヤフオク開始ページ数>\r\n\t0\r\n");
    EXPECT_TRUE(runChosenTool(INVENT_TOOL_KIND, session).failed);
    std::vector<std::string> shown;
    for (const test::Shown& window : scripted.ui.shown) shown.push_back(window.kind);
    // The busy window is closed on failure too, and no tool window follows it.
    EXPECT_EQ(shown, (std::vector<std::string>{"busy", "busy-line", "busy-closed"}));
    EXPECT_FALSE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
