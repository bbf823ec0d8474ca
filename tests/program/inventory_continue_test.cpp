// The built program's inventory check stopped before its end and taken up at
// the next start: after the access limit, and after a kill in the middle of
// the check. The next "実行" on the same report asks once, checks only the
// listings not yet decided, and leaves the result file and the ID tables of
// one uninterrupted run; each part's upload files carry its own listings.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// y1, y2 and k2 are restocked, k1 stays, "gone" has no auction and is
// deleted, "plain" has no auction ID. Requests in order: y1 and its seller,
// k1 and its seller, gone, y2, k2.
const std::string REPORT =
    "出品者SKU\tASIN\t価格\t数量\r\n"
    "ANY_y1\tB0Y1\t999\t0\r\n"
    "ANY_k1\tB0K1\t999\t1\r\n"
    "ANY_gone\tB0GONE\t999\t0\r\n"
    "ANY_y2\tB0Y2\t999\t0\r\n"
    "plain\tB0PLAIN\t999\t1\r\n"
    "ANY_k2\tB0K2\t999\t0\r\n";
const std::string QUESTION = "前回はアクセス制限のため 3/6 件目で中断しました。続きから確認しますか?\n";
const std::string LIMIT = "ヤフオクのアクセス制限を超えました。 1時間ほどお待ち頂いてから再実行して下さい。\n";
const std::string FINISHED = "処理が終了しました。\n";
const std::vector<std::string> REST_OF_THE_REPORT{"gone", "y2", "k2"};
constexpr std::string_view JOURNAL = "resultsFolder/在庫管理継続.jnl";

// The lines after the three header lines of every upload file whose name starts with `stem`.
std::string uploadRows(const fs::path& folder, const std::string& stem) {
    std::map<std::string, std::string> files;
    for (const char* in : {"resultsFolder", "priceFolder"}) {
        for (const auto& entry : fs::directory_iterator(folder / in)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(stem)) files[name] = test::readFileBytes(entry.path());
        }
    }
    std::string rows;
    for (const auto& [name, bytes] : files) {
        std::size_t start = 0;
        for (int line = 0; line < 3; ++line) start = bytes.find("\r\n", start) + 2;
        rows += bytes.substr(start);
    }
    return rows;
}

struct Output {
    std::string result;
    std::string auctionIds;
    std::string asins;
    std::string stockRows;
    std::string priceRows;
    bool operator==(const Output&) const = default;
};

Output outputIn(const fs::path& folder) {
    return {test::readFileBytes(folder / fs::u8path("resultsFolder/在庫管理結果.csv")),
            test::readFileBytes(folder / fs::u8path("defFolder/オークションID.txt")),
            test::readFileBytes(folder / fs::u8path("defFolder/ASIN.txt")), uploadRows(folder, "Amazon更新_"),
            uploadRows(folder, "価格改定_")};
}

// Upload files are named by the second; the next run's must not take the names of the last.
void waitForTheNextSecond() {
    const auto second = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::this_thread::sleep_until(second + 1s + 10ms);
}

class ContinueProgram : public ::testing::Test {
protected:
    ContinueProgram() {
        test::prepareSampleRunFolder(templateFolder, sites);
        test::writeFileBytes(report, REPORT);
    }

    fs::path copyOfTemplate(const std::string& name) const {
        const fs::path folder = work.path() / name;
        fs::copy(templateFolder, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        return folder;
    }

    // One start in `folder`: the report loaded and run, then the window closed;
    // `run` names the start's logs.
    test::ProgramEnd start(const fs::path& folder, const std::string& run, std::vector<std::string> extra = {}) {
        extra.insert(extra.end(),
                     {"TORINEO_ROBOT_TOOL=1", "TORINEO_ROBOT_REPORT=" + report.string(), "TORINEO_ROBOT_RUN=1",
                      "TORINEO_ROBOT_LOG=" + robotLog(run).string(), "QT_QPA_PLATFORM=offscreen"});
        const pid_t pid = test::startProgram({TORINEO_PROGRAM,
                                              folder,
                                              {TORINEO_WINDOW_ROBOT, TORINEO_WRITE_KILLER},
                                              extra,
                                              work.path() / (run + ".log")});
        return test::waitForProgram(pid, folder, 120s);
    }

    fs::path robotLog(const std::string& run) const { return work.path() / (run + ".robot"); }
    std::string answered(const std::string& run) const {
        return fs::exists(robotLog(run)) ? test::readFileBytes(robotLog(run)) : "";
    }
    std::string programLog(const std::string& run) const { return test::readFileBytes(work.path() / (run + ".log")); }

    // The item pages asked for since the `from`th request, by auction ID.
    std::vector<std::string> itemsAskedSince(std::size_t from) const {
        std::vector<std::string> items;
        const std::vector<std::string> requests = sites.auction.requests();
        const std::string itemPath = "/jp/auction/";
        for (std::size_t n = from; n < requests.size(); ++n) {
            if (requests[n].starts_with(itemPath)) items.push_back(requests[n].substr(itemPath.size()));
        }
        return items;
    }

    // A run in a copy of the template that meets the access limit at the third listing.
    fs::path stoppedAtTheLimit(const std::string& name) {
        const fs::path folder = copyOfTemplate(name);
        sites.auction.limitAccessAfter(4);
        EXPECT_EQ(start(folder, name + "-limit"), test::ProgramEnd::Finished) << programLog(name + "-limit");
        sites.auction.limitAccessAfter(std::nullopt);
        EXPECT_EQ(answered(name + "-limit"), LIMIT + FINISHED);
        EXPECT_TRUE(fs::exists(folder / fs::u8path(std::string(JOURNAL))));
        waitForTheNextSecond();
        return folder;
    }

    test::TempWorkDir work;
    test::SampleRunSites sites;
    const fs::path templateFolder = work.path() / "template";
    const fs::path report = work.path() / "report.txt";
};

TEST_F(ContinueProgram, AfterTheAccessLimitTheNextRunChecksTheRestAndEndsWithTheFilesOfOneRun) {
    const fs::path whole = copyOfTemplate("whole");
    ASSERT_EQ(start(whole, "whole"), test::ProgramEnd::Finished) << programLog("whole");
    const Output expected = outputIn(whole);
    EXPECT_NE(expected.priceRows.find("ANY_k2\t"), std::string::npos);

    const fs::path parts = stoppedAtTheLimit("parts");
    const Output first = outputIn(parts);
    EXPECT_EQ(first.stockRows.find("ANY_gone\t"), std::string::npos);
    const std::size_t asked = sites.auction.requests().size();
    ASSERT_EQ(start(parts, "continued"), test::ProgramEnd::Finished) << programLog("continued");
    EXPECT_EQ(answered("continued"), QUESTION + FINISHED);
    EXPECT_EQ(itemsAskedSince(asked), REST_OF_THE_REPORT);

    const Output both = outputIn(parts);
    EXPECT_EQ(both.result, expected.result);
    EXPECT_EQ(both.auctionIds, expected.auctionIds);
    EXPECT_EQ(both.asins, expected.asins);
    // The second part's upload files follow the first part's and carry only their own listings.
    EXPECT_TRUE(both.stockRows.starts_with(first.stockRows));
    EXPECT_EQ(both.stockRows, expected.stockRows);
    EXPECT_EQ(both.priceRows, expected.priceRows);
    EXPECT_NE(first.priceRows, "");
    EXPECT_FALSE(fs::exists(parts / fs::u8path(std::string(JOURNAL))));
    EXPECT_FALSE(fs::exists(parts / "logFolder/errFile.csv"));
}

TEST_F(ContinueProgram, NoChecksTheWholeReportAgainAndForgetsTheStoppedCheck) {
    const fs::path folder = stoppedAtTheLimit("declined");
    const std::size_t asked = sites.auction.requests().size();
    ASSERT_EQ(start(folder, "no", {"TORINEO_ROBOT_NO=続きから確認しますか"}), test::ProgramEnd::Finished)
        << programLog("no");
    EXPECT_EQ(answered("no"), QUESTION + FINISHED);
    EXPECT_EQ(itemsAskedSince(asked), (std::vector<std::string>{"y1", "k1", "gone", "y2", "k2"}));
    EXPECT_FALSE(fs::exists(folder / fs::u8path(std::string(JOURNAL))));
    waitForTheNextSecond();
    ASSERT_EQ(start(folder, "again"), test::ProgramEnd::Finished) << programLog("again");
    EXPECT_EQ(answered("again"), FINISHED);
}

TEST_F(ContinueProgram, AKillInTheMiddleOfTheCheckCostsNoListingAlreadyDecided) {
    // An uninterrupted run, with what a kill would leave before each file-changing call.
    const fs::path snapshots = work.path() / "snapshots";
    fs::create_directory(snapshots);
    const fs::path whole = copyOfTemplate("whole");
    ASSERT_EQ(start(whole, "whole", {"TORINEO_SNAPSHOTS=" + snapshots.string()}), test::ProgramEnd::Finished)
        << programLog("whole");
    const Output expected = outputIn(whole);

    // The last call that finds two listings in the journal writes the third listing's line.
    long point = 0;
    for (long n = 1; fs::exists(snapshots / std::to_string(n)); ++n) {
        const fs::path journal = snapshots / std::to_string(n) / fs::u8path(std::string(JOURNAL));
        if (fs::exists(journal) && std::ranges::count(test::readFileBytes(journal), '\n') == 1 + 2) point = n;
    }
    ASSERT_NE(point, 0);
    ASSERT_TRUE(test::readFileBytes(snapshots / (std::to_string(point) + ".call")).starts_with("write"));

    const fs::path killed = copyOfTemplate("killed");
    ASSERT_EQ(start(killed, "killed", {"TORINEO_KILL_AT=" + std::to_string(point)}), test::ProgramEnd::Killed);
    const std::size_t asked = sites.auction.requests().size();
    ASSERT_EQ(start(killed, "after-kill"), test::ProgramEnd::Finished) << programLog("after-kill");
    EXPECT_EQ(answered("after-kill"), QUESTION + FINISHED);
    EXPECT_EQ(itemsAskedSince(asked), REST_OF_THE_REPORT);
    // No upload file of the killed run went out, so this run's carry every listing.
    EXPECT_EQ(outputIn(killed), expected);
    EXPECT_FALSE(fs::exists(killed / fs::u8path(std::string(JOURNAL))));
    EXPECT_FALSE(fs::exists(killed / "logFolder/errFile.csv"));
}

}  // namespace
}  // namespace torineo
