// The built program's inventory run on a disk that fills up while the stock
// update file is written, so that the error log cannot take the entry
// either: the popup shows the entry whole (code, the file, the cause) and
// says the log did not take it, nothing sends the user to the empty log, and
// none of the run's files is in place.
//
// The full disk is the preloaded library of the kill tests
// (tests/robot/write_killer.cpp), which fails every write with ENOSPC from
// the first open of the stock update file on.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST(FullDiskProgram, TheErrorLogsFallbackShowsTheFileAndTheCauseAndNoPopupPointsAtTheLog) {
    test::TempWorkDir work;
    test::SampleRunSites sites;
    const fs::path folder = work.path() / "program";
    test::prepareSampleRunFolder(folder, sites);
    const fs::path report = work.path() / "report.txt";
    test::writeFileBytes(report, "出品者SKU\tASIN\t価格\t数量\r\nANY_y1\tB0Y1\t999\t0\r\n");
    const std::string tableBefore = test::readFileBytes(folder / fs::u8path("defFolder/オークションID.txt"));
    const fs::path robotLog = work.path() / "robot.log";

    const pid_t pid = test::startProgram(
        {TORINEO_PROGRAM,
         folder,
         {TORINEO_WINDOW_ROBOT, TORINEO_WRITE_KILLER},
         {"TORINEO_ROBOT_TOOL=1", "TORINEO_ROBOT_REPORT=" + report.string(), "TORINEO_ROBOT_RUN=1",
          "TORINEO_ROBOT_LOG=" + robotLog.string(), "TORINEO_FULL_DISK_FROM=Amazon更新_", "QT_QPA_PLATFORM=offscreen"},
         work.path() / "program.log"});
    ASSERT_EQ(test::waitForProgram(pid, folder, 120s), test::ProgramEnd::Finished)
        << test::readFileBytes(work.path() / "program.log");

    // The run's failure, then the definition file's at the end; each popup on one line here.
    const std::vector<std::string> popups = linesOf(test::readFileBytes(robotLog));
    ASSERT_EQ(popups.size(), 2u) << test::readFileBytes(robotLog);
    // The box breaks long lines where the screen ends, so the text is compared without its blanks.
    const std::string run = withoutBlanks(popups[0]);
    EXPECT_TRUE(run.starts_with("その他のエラーerrorCode:91,errorMessage予期せぬエラーtraceLog:Traceback"))
        << popups[0];
    for (const std::string part :
         {"resultsFolder/Amazon更新_", ".txt.saving:Nospaceleftondevice",
          "エラーログ「./logFolder/errFile.csv」に書き込めませんでした:", "errFile.csv:Nospaceleftondevice"}) {
        EXPECT_NE(run.find(part), std::string::npos) << part << "\n" << popups[0];
    }
    EXPECT_NE(withoutBlanks(popups[1]).find("define.ini"), std::string::npos) << popups[1];
    // The log holds nothing, and neither popup sends the user there.
    EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv"));
    for (const std::string& popup : popups) EXPECT_EQ(popup.find("実行エラーが発生しました。"), std::string::npos);

    // Nothing of the run is in place, and nothing of it is left over.
    EXPECT_FALSE(fs::exists(folder / fs::u8path("resultsFolder/在庫管理結果.csv")));
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("Amazon更新_") || name.starts_with("価格改定_") || name.ends_with(".saving"))
            << entry.path();
    }
    EXPECT_EQ(test::readFileBytes(folder / fs::u8path("defFolder/オークションID.txt")), tableBefore);
}

}  // namespace
}  // namespace torineo
