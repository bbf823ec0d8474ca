// The built program switched search tool → inventory tool → search tool →
// inventory tool by its stand-in user and then closed: one popup-free end of
// the one process, the definition file written.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int SWITCHES = 3;

TEST(ToolSwitchProgram, BackAndForthThenCloseEndsOnce) {
    test::TempWorkDir work;
    test::SampleRunSites sites;
    const fs::path folder = work.path() / "program";
    test::prepareSampleRunFolder(folder, sites);
    fs::remove(folder / "defFolder/define.ini");
    const fs::path robotLog = work.path() / "robot.log";
    test::writeFileBytes(robotLog, "");

    const pid_t pid = test::startProgram({TORINEO_PROGRAM,
                                          folder,
                                          {TORINEO_WINDOW_ROBOT},
                                          {"TORINEO_ROBOT_SWITCHES=" + std::to_string(SWITCHES),
                                           "TORINEO_ROBOT_LOG=" + robotLog.string(), "QT_QPA_PLATFORM=offscreen"},
                                          work.path() / "program.log"});

    ASSERT_EQ(test::waitForProgram(pid, folder, 120s), test::ProgramEnd::Finished)
        << test::readFileBytes(work.path() / "program.log");
    // The three switch questions and nothing else: no error popup at the end.
    const std::string toInventory = "在庫管理ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";
    const std::string toSearch = "検索ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";
    EXPECT_EQ(test::readFileBytes(robotLog), toInventory + toSearch + toInventory);
    EXPECT_TRUE(fs::exists(folder / "defFolder/define.ini"));
    EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv"));
}

}  // namespace
}  // namespace torineo
