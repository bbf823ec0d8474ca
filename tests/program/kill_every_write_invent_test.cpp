// The built program's inventory run over a report of three listings, stopped
// right before each of the calls by which it changes files in its working
// folder, and run again: every folder ends with the files of an uninterrupted
// run and nothing of the program's temporary naming, and what a kill leaves
// in place is never part of a run: the result file, the stock update and
// price-rule files and the two ID tables are all the new ones or all the old
// ones, unless the list of a complete unit stands beside them for the next
// start to finish. A kill in the middle of the check leaves the listings
// decided so far in the check's journal: the run again is asked whether to go
// on from there and still ends with the files of an uninterrupted run.
//
// The same preloaded library as the search run's test (write_killer.cpp)
// keeps a copy of the folder before each call, and kills the program for
// real at a few of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view UNIT_LIST = "resultsFolder/在庫管理出力.lst";
constexpr std::string_view JOURNAL = "resultsFolder/在庫管理継続.jnl";
constexpr std::string_view FINISHED = "処理が終了しました。";
constexpr std::size_t LISTINGS = 3;

struct Stem {
    const char* folder;
    const char* prefix;
};
constexpr Stem STOCK_UPDATE{"resultsFolder", "Amazon更新_"};
constexpr Stem PRICE_RULE{"priceFolder", "価格改定_"};

// The stamped files of one kind, by stamp.
std::map<std::string, std::string> stamped(const fs::path& folder, Stem stem) {
    std::map<std::string, std::string> files;
    const fs::path in = folder / stem.folder;
    if (!fs::exists(in)) return files;
    for (const auto& entry : fs::directory_iterator(in)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem.prefix) && name.ends_with(".txt")) {
            files[name.substr(std::string_view(stem.prefix).size())] = test::readFileBytes(entry.path());
        }
    }
    return files;
}

std::string fileOrNothing(const fs::path& path) { return fs::exists(path) ? test::readFileBytes(path) : "(none)"; }

// The files an inventory run leaves for the user; stamped ones by content.
struct InventOutput {
    std::string result;
    std::string stockUpdate;
    std::string priceRule;
    std::string auctionIds;
    std::string asins;
    bool operator==(const InventOutput&) const = default;
};

InventOutput outputIn(const fs::path& folder, const std::string& stamp) {
    return {fileOrNothing(folder / fs::u8path("resultsFolder/在庫管理結果.csv")), stamped(folder, STOCK_UPDATE)[stamp],
            stamped(folder, PRICE_RULE)[stamp], fileOrNothing(folder / fs::u8path("defFolder/オークションID.txt")),
            fileOrNothing(folder / fs::u8path("defFolder/ASIN.txt"))};
}

// Every file of the program's temporary naming, and the unit's list.
std::vector<std::string> leftoversIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name.ends_with(".saving") || name == UNIT_LIST) found.push_back(name);
    }
    return found;
}

// The listings the check's journal in `folder` holds, one a line after the
// report's line; nothing without a journal.
std::optional<std::size_t> journalListings(const fs::path& folder) {
    const fs::path journal = folder / fs::u8path(std::string(JOURNAL));
    if (!fs::exists(journal)) return std::nullopt;
    const auto lines = static_cast<std::size_t>(std::ranges::count(test::readFileBytes(journal), '\n'));
    return lines == 0 ? 0 : lines - 1;
}

// What the run again answers: the question when the folder keeps decided
// listings that a unit left for the next start does not replace.
std::string answersAfter(const fs::path& folder) {
    const std::optional<std::size_t> kept = journalListings(folder);
    if (!kept || *kept == 0 || fs::exists(folder / fs::u8path(std::string(UNIT_LIST)))) {
        return std::string(FINISHED) + "\n";
    }
    return "前回はアクセス制限のため " + std::to_string(std::min(*kept + 1, LISTINGS)) + "/" +
           std::to_string(LISTINGS) + " 件目で中断しました。続きから確認しますか?\n" + std::string(FINISHED) + "\n";
}

class KillInventRun : public ::testing::Test {
protected:
    fs::path copyOf(const fs::path& source, const std::string& name) const {
        const fs::path folder = work.path() / name;
        fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        return folder;
    }

    fs::path logOf(const std::string& name, const char* kind) const { return work.path() / (name + kind); }

    // One start of the program in `folder`: the report loaded and run, then the window closed.
    test::ProgramEnd start(const fs::path& folder, std::vector<std::string> extra) const {
        const std::string name = folder.filename().string();
        extra.push_back("TORINEO_ROBOT_TOOL=1");
        extra.push_back("TORINEO_ROBOT_REPORT=" + report().string());
        extra.push_back("TORINEO_ROBOT_RUN=1");
        extra.push_back("TORINEO_ROBOT_LOG=" + logOf(name, ".robot").string());
        extra.push_back("QT_QPA_PLATFORM=offscreen");
        const pid_t pid = test::startProgram(
            {TORINEO_PROGRAM, folder, {TORINEO_WINDOW_ROBOT, TORINEO_WRITE_KILLER}, extra, logOf(name, ".log")});
        return test::waitForProgram(pid, folder, 120s);
    }

    fs::path report() const { return work.path() / "report.txt"; }

    // Whether what stands in `folder` is one run's: the new files all in
    // place, none of them, or a complete unit listed for the next start.
    std::string unitStateIn(const fs::path& folder) const {
        if (fs::exists(folder / fs::u8path(std::string(UNIT_LIST)))) return "listed";
        if (outputIn(folder, stamp) == expected) return "all";
        const InventOutput none{"(none)", "", "", before.auctionIds, before.asins};
        if (outputIn(folder, stamp) == none) return "none";
        return "mixed";
    }

    // Runs the program again in `folder` and checks what it ends with: the
    // new run's pair, and the killed run's pair when it went into place.
    void runAgain(const fs::path& folder, const std::string& what) const {
        const bool killedRunCounts =
            fs::exists(folder / fs::u8path(std::string(UNIT_LIST))) || !stamped(folder, STOCK_UPDATE).empty();
        const std::string answers = answersAfter(folder);
        ASSERT_EQ(start(folder, {}), test::ProgramEnd::Finished)
            << what << "\n"
            << test::readFileBytes(logOf(folder.filename().string(), ".log"));
        EXPECT_EQ(test::readFileBytes(logOf(folder.filename().string(), ".robot")), answers) << what;
        const std::map<std::string, std::string> updates = stamped(folder, STOCK_UPDATE);
        EXPECT_EQ(updates.size(), killedRunCounts ? 2u : 1u) << what;
        for (const auto& [stampOf, bytes] : updates) {
            EXPECT_EQ(outputIn(folder, stampOf), expected) << what << ", stamp " << stampOf;
        }
        EXPECT_EQ(stamped(folder, PRICE_RULE).size(), updates.size()) << what;
        EXPECT_EQ(leftoversIn(folder), std::vector<std::string>{}) << what;
        EXPECT_FALSE(journalListings(folder)) << what;
        EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv")) << what;
    }

    test::TempWorkDir work;
    test::SampleRunSites sites;
    InventOutput before;
    InventOutput expected;
    std::string stamp;
};

TEST_F(KillInventRun, EveryKilledRunRunAgainEndsWithTheFilesOfAnUninterruptedOne) {
    const fs::path templateFolder = work.path() / "template";
    test::prepareSampleRunFolder(templateFolder, sites);
    test::writeFileBytes(templateFolder / fs::u8path("defFolder/ASIN.txt"), "B0OLD\r\n");
    test::writeFileBytes(report(), std::string(test::SAMPLE_INVENTORY_REPORT));
    before = outputIn(templateFolder, "");

    const fs::path snapshots = work.path() / "snapshots";
    fs::create_directory(snapshots);
    const fs::path whole = copyOf(templateFolder, "whole");
    ASSERT_EQ(start(whole, {"TORINEO_SNAPSHOTS=" + snapshots.string(),
                            "TORINEO_KILL_COUNT=" + (work.path() / "count").string()}),
              test::ProgramEnd::Finished)
        << test::readFileBytes(logOf("whole", ".log"));
    ASSERT_EQ(stamped(whole, STOCK_UPDATE).size(), 1u);
    stamp = stamped(whole, STOCK_UPDATE).begin()->first;
    expected = outputIn(whole, stamp);
    EXPECT_EQ(expected.auctionIds, "y1\r\nk1\r\n");
    EXPECT_EQ(expected.asins, "B0Y1\r\nB0K1\r\n");
    EXPECT_NE(expected.stockUpdate.find("ANY_gone\t"), std::string::npos);
    EXPECT_NE(expected.priceRule.find("ANY_y1\t"), std::string::npos);
    EXPECT_EQ(leftoversIn(whole), std::vector<std::string>{});
    EXPECT_FALSE(journalListings(whole));
    const long killPoints = std::stol(test::readFileBytes(work.path() / "count"));

    // What a kill leaves, at every point; one run again for each distinct state.
    std::map<std::string, long> distinct;
    for (long point = 1; point <= killPoints; ++point) {
        const fs::path left = snapshots / std::to_string(point);
        ASSERT_TRUE(fs::exists(left)) << "kill point " << point;
        const std::string state = unitStateIn(left);
        EXPECT_NE(state, "mixed") << "kill point " << point << ", before "
                                  << test::readFileBytes(left.string() + ".call");
        // Each number of listings the journal keeps is a state of its own.
        std::string fingerprint = state + "|journal " + answersAfter(left);
        for (const std::string& leftover : leftoversIn(left)) fingerprint += "|" + leftover;
        distinct.insert_or_assign(fingerprint, point);
    }
    // Every run again, and the same through real kills at a third and two
    // thirds, each in a folder of its own; the real kills first, as they run
    // the longest.
    std::vector<std::function<void()>> runs;
    for (const long point : {killPoints / 3, killPoints * 2 / 3}) {
        runs.push_back([&, point] {
            const fs::path folder = copyOf(templateFolder, "killed" + std::to_string(point));
            ASSERT_EQ(start(folder, {"TORINEO_KILL_AT=" + std::to_string(point)}), test::ProgramEnd::Killed)
                << "kill point " << point;
            fs::remove(logOf(folder.filename().string(), ".robot"));
            runAgain(folder, "real kill at point " + std::to_string(point));
        });
    }
    for (const auto& [fingerprint, point] : distinct) {
        runs.push_back([&, point] {
            const std::string what = "kill point " + std::to_string(point) + ", before " +
                                     test::readFileBytes(snapshots / (std::to_string(point) + ".call"));
            runAgain(copyOf(snapshots / std::to_string(point), "again" + std::to_string(point)), what);
        });
    }
    test::runAtOnce(runs);

    std::cout << "kill points covered: " << killPoints << " (" << distinct.size() << " distinct states run again)"
              << std::endl;
}

}  // namespace
}  // namespace torineo
