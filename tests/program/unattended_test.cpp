// The built program run without windows, as a timer starts it: its exit
// status, the lines it writes to standard error and the files it leaves,
// against the simulated sites; and the command lines it refuses.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view FINISHED = "確認: 処理が終了しました。\n";
constexpr std::string_view ACCESS_LIMIT =
    "確認: ヤフオクのアクセス制限を超えました。 1時間ほどお待ち頂いてから再実行して下さい。\n";
constexpr std::string_view RUN_FAILED =
    "確認: 実行エラーが発生しました。 詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。\n";
const fs::path ERROR_LOG = "logFolder/errFile.csv";

// The content of the one file in `folder` whose name starts with `prefix`; "" when there is none.
std::string stampedFile(const fs::path& folder, const std::string& prefix) {
    if (!fs::exists(folder)) return "";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) return test::readFileBytes(entry.path());
    }
    return "";
}

std::string fileOrNothing(const fs::path& path) { return fs::exists(path) ? test::readFileBytes(path) : "(none)"; }

// The files an inventory run leaves for the user.
std::map<std::string, std::string> inventoryOutputIn(const fs::path& folder) {
    return {{"result", fileOrNothing(folder / fs::u8path("resultsFolder/在庫管理結果.csv"))},
            {"stock update", stampedFile(folder / "resultsFolder", "Amazon更新_")},
            {"price rule", stampedFile(folder / "priceFolder", "価格改定_")},
            {"auction IDs", fileOrNothing(folder / fs::u8path("defFolder/オークションID.txt"))},
            {"ASINs", fileOrNothing(folder / fs::u8path("defFolder/ASIN.txt"))}};
}

class Unattended : public ::testing::Test {
protected:
    Unattended() {
        fs::create_directory(start);
        test::prepareSampleRunFolder(folder, sites);
        test::writeFileBytes(report, std::string(test::SAMPLE_INVENTORY_REPORT));
    }

    // Runs the program with `arguments`, started in `from` (`start` when
    // empty), and gives its exit status.
    int run(const std::vector<std::string>& arguments, fs::path from = {}, std::chrono::seconds limit = 120s) {
        if (from.empty()) from = start;
        fs::remove(output);
        const pid_t pid = test::startProgram({TORINEO_PROGRAM, from, {}, {}, output, arguments});
        return test::waitForExitStatus(pid, from, limit);
    }

    std::string printed() const { return fileOrNothing(output); }

    test::TempWorkDir work;
    test::SampleRunSites sites;
    // Where the program is started (not the test's own folder: what runs
    // there is killed when the program ends).
    const fs::path start = work.path() / "start";
    const fs::path folder = work.path() / "program";
    const fs::path report = start / "report.txt";
    const fs::path output = work.path() / "program.log";
};

TEST_F(Unattended, InventoryRunLeavesTheFilesOfTheWindowsRunAndSaysWhatItDecided) {
    // The same run through the windows, in a copy of the folder, by the window robot.
    const fs::path windows = work.path() / "windows";
    fs::copy(folder, windows, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const pid_t pid = test::startProgram({TORINEO_PROGRAM,
                                          windows,
                                          {TORINEO_WINDOW_ROBOT},
                                          {"TORINEO_ROBOT_TOOL=1", "TORINEO_ROBOT_REPORT=" + report.string(),
                                           "TORINEO_ROBOT_RUN=1", "QT_QPA_PLATFORM=offscreen"},
                                          work.path() / "windows.log"});
    ASSERT_EQ(test::waitForProgram(pid, windows, 120s), test::ProgramEnd::Finished);

    ASSERT_EQ(run({"--inventory", "report.txt", "--folder", "../program"}), 0) << printed();
    const std::string lines = printed();
    EXPECT_NE(lines.find("1/3 y1 Update"), std::string::npos) << lines;
    EXPECT_NE(lines.find("2/3 k1 -"), std::string::npos) << lines;
    EXPECT_NE(lines.find("3/3 gone Delete"), std::string::npos) << lines;
    EXPECT_TRUE(lines.ends_with(FINISHED)) << lines;
    // No browser is started for the inventory tool.
    EXPECT_EQ(lines.find("Chromeが起動するか"), std::string::npos) << lines;

    const std::map<std::string, std::string> written = inventoryOutputIn(folder);
    EXPECT_EQ(written, inventoryOutputIn(windows));
    EXPECT_EQ(written.at("auction IDs"), "y1\r\nk1\r\n");
    // The finish is logged as its popup would be seen: the log says when each patrol ended.
    EXPECT_NE(fileOrNothing(folder / ERROR_LOG).find("処理が終了しました。"), std::string::npos);
}

TEST_F(Unattended, InventoryStoppedAtTheAccessLimitEndsWithStatusTwoAndTheNextRunContinues) {
    // Requests in order: y1 and its seller, k1 and its seller, gone: the limit meets the third listing.
    sites.auction.limitAccessAfter(4);
    // Started in the working folder itself, as cron and systemd do with a working directory set.
    EXPECT_EQ(run({"--inventory", report.string()}, folder), 2) << printed();
    EXPECT_NE(printed().find(ACCESS_LIMIT), std::string::npos) << printed();
    EXPECT_NE(printed().find("2/3 k1 -"), std::string::npos) << printed();
    EXPECT_NE(fileOrNothing(folder / ERROR_LOG).find("ヤフオクのアクセス制限を超えました。"), std::string::npos);

    sites.auction.limitAccessAfter(std::nullopt);
    EXPECT_EQ(run({"--inventory", report.string()}, folder), 0) << printed();
    const std::string lines = printed();
    EXPECT_NE(lines.find("確認: 前回はアクセス制限のため 3/3 件目で中断しました。続きから確認しますか? はい\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("1/3 y1"), std::string::npos) << lines;
    EXPECT_NE(lines.find("3/3 gone Delete"), std::string::npos) << lines;
    EXPECT_TRUE(lines.ends_with(FINISHED)) << lines;
    const std::string result = fileOrNothing(folder / fs::u8path("resultsFolder/在庫管理結果.csv"));
    EXPECT_NE(result.find(",ANY_y1,B0Y1,"), std::string::npos) << result;
    EXPECT_NE(result.find(",ANY_gone,B0GONE,"), std::string::npos) << result;
}

TEST_F(Unattended, InventoryFailureEndsWithStatusOneAndTheLogTellsWhy) {
    test::writeFileBytes(report, "SKU\tASIN\r\nANY_y1\tB0Y1\r\n");
    EXPECT_EQ(run({"--folder", folder.string(), "--inventory", report.string()}), 1) << printed();
    EXPECT_TRUE(printed().ends_with(RUN_FAILED)) << printed();
    EXPECT_NE(fileOrNothing(folder / ERROR_LOG).find("の指定が間違っています。"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / fs::u8path("resultsFolder/在庫管理結果.csv")));
}

TEST_F(Unattended, SearchRunsTheTermsOfTheFileLikeTheMainWindow) {
    // cp932 as the tables are saved, a blank line and a term given twice.
    test::writeFileBytes(start / "terms.txt", "yamada\r\n\r\n\x83J\x83\x81\x83\x89\r\nyamada\r\n");
    ASSERT_EQ(run({"--search", "terms.txt", "--folder", "../program"}, {}, 300s), 0) << printed();
    const test::RunOutput written = test::runOutputIn(folder);
    EXPECT_EQ(written.results, test::SAMPLE_RUN_RESULT_ROWS);
    for (const char* listed : {"ANY_y2", "ANY_y3", "ANY_k1"}) {
        EXPECT_NE(written.newListing.find(listed), std::string::npos) << listed;
        EXPECT_NE(written.priceRule.find(listed), std::string::npos) << listed;
    }
    EXPECT_TRUE(printed().ends_with(FINISHED)) << printed();
}

struct BadLine {
    std::vector<std::string> arguments;
    std::string said;
};

TEST_F(Unattended, BadCommandLinesEndWithStatusOneBeforeAnythingIsWritten) {
    const fs::path bare = start / "bare";
    fs::create_directory(bare);
    test::writeFileBytes(start / "blank.txt", "\r\n \r\n");
    const std::string settings = "--folder=" + folder.string();
    const std::vector<BadLine> lines = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--inventory"}, "Missing value after '--inventory'"},
        {{"--inventory="}, "empty value: --inventory"},
        {{"--folder", "../program"}, "give either --inventory or --search"},
        {{"--inventory", "report.txt", "--search", "report.txt"}, "give either --inventory or --search"},
        {{"--inventory", "report.txt", "--inventory", "report.txt"}, "given twice: --inventory"},
        {{"--inventory", "report.txt", "extra"}, "unexpected argument: extra"},
        {{"--inventory", "missing.txt", settings}, "no such file: " + (start / "missing.txt").string()},
        {{"--search", "bare", settings}, "no such file: " + bare.string()},
        {{"--inventory", "report.txt", "--folder", "bare"}, "no settings in the folder"},
        {{"--inventory", "report.txt", "--folder", "nowhere"}, "no such folder"},
        {{"--search", "blank.txt", settings}, "no search terms in the file"},
    };
    for (const BadLine& line : lines) {
        const std::string shown = ::testing::PrintToString(line.arguments);
        EXPECT_EQ(run(line.arguments), 1) << shown;
        EXPECT_NE(printed().find(line.said), std::string::npos) << shown << "\n" << printed();
    }
    EXPECT_FALSE(fs::exists(folder / "logFolder")) << printed();
    EXPECT_FALSE(fs::exists(folder / "resultsFolder"));
}

TEST_F(Unattended, HelpIsInJapaneseAndEnglish) {
    EXPECT_EQ(run({"--help"}), 0);
    for (const char* part :
         {"--inventory <REPORT>", "--search <TERMS_FILE>", "--folder <DIR>", "終了ステータス", "Exit status"}) {
        EXPECT_NE(printed().find(part), std::string::npos) << part << "\n" << printed();
    }
}

}  // namespace
}  // namespace torineo
