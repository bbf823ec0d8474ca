// The built program, stopped right before each of the calls by which a whole
// two-term run changes files in its working folder, and started again with
// "Yes" to the resume prompt: every resumed run ends with the files of an
// uninterrupted run, and no settings file is ever found empty or cut.
//
// A preloaded library (tests/robot/write_killer.cpp) counts those calls. In
// one uninterrupted run it keeps a copy of the folder as it stands before
// each call: what a SIGKILL at that call leaves on the disk, since a killed
// process loses only what it had not handed to the system yet. Every distinct
// copy is then resumed. A few kill points are also reached with a real
// SIGKILL from the same library, each followed by a resume.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "runfiles/csv_records.h"
#include "settings/common_option.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view AUCTION_ID_FILE = "オークションID.txt";
// Two entries a result page and batches of one: y1 (on the marketplace) and
// y2 in two batches of the first term, k1 and k2 (taken up before) in two of
// the second.
const std::vector<std::string> RESULT_ROWS{"7:y1", ":y2", ":k1", "19:k2"};

// Every file of the settings folder by name; leftovers of a save cut short
// (".saving") are not settings.
std::map<std::string, std::string> settingsIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder / "defFolder")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".saving")) files[name] = test::readFileBytes(entry.path());
    }
    return files;
}

bool isOneOf(const std::string& bytes, const std::string& name, const std::map<std::string, std::string>& files) {
    const auto found = files.find(name);
    return found != files.end() && found->second == bytes;
}

// The auction-ID table holds whole lines, and never loses the ID an earlier
// run took; every other settings file is the old one or the new one.
std::string unsoundSettingsIn(const fs::path& folder, const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
    std::string unsound;
    for (const auto& [name, bytes] : settingsIn(folder)) {
        if (name == AUCTION_ID_FILE) {
            if (!bytes.ends_with("\r\n") ||
                (!bytes.starts_with("k2\r\n") && bytes.find("\r\nk2\r\n") == std::string::npos))
                unsound += " " + name;
        } else if (!isOneOf(bytes, name, before) && !isOneOf(bytes, name, after)) {
            unsound += " " + name;
        }
    }
    return unsound;
}

// Every term of the run recorded in `folder` has its end time: the kill came
// after the run, so there is nothing to resume (the next start of the search
// tool begins a new search result file, as after any finished run).
bool runFinishedIn(const fs::path& folder) {
    const fs::path records = folder / fs::u8path("resultsFolder/実行結果.csv");
    if (!fs::exists(records)) return false;
    const std::vector<CsvRecord> rows = readCsvRecords(test::readFileBytes(records));
    return rows.size() > 1 && std::all_of(rows.begin() + 1, rows.end(), [](const CsvRecord& row) {
               return row.fields.size() > 4 && !row.fields[4].empty();
           });
}

// Folders with the same fingerprint hold the same files with the same bytes,
// leaving out what the program never reads back: the pictures of the
// matching, written anew before each use, and the temporary file of a save
// cut short, which the next save of that file starts afresh. Snapshots share
// most of their files as hard links: the bytes of each are hashed once.
class Fingerprints {
public:
    std::size_t of(const fs::path& folder) {
        std::string all;
        for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator();
             ++entry) {
            if (entry->path().filename() == "picFolder") entry.disable_recursion_pending();
            if (entry->is_symlink() || !entry->is_regular_file() || entry->path().extension() == ".saving") continue;
            all += fs::relative(entry->path(), folder).string() + '\0' + std::to_string(bytesOf(entry->path())) + '\0';
        }
        return std::hash<std::string>{}(all);
    }

private:
    std::size_t bytesOf(const fs::path& file) {
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0) return 0;
        const auto [known, added] = hashes_.try_emplace({status.st_dev, status.st_ino});
        if (added) known->second = std::hash<std::string>{}(test::readFileBytes(file));
        return known->second;
    }

    std::map<std::pair<dev_t, ino_t>, std::size_t> hashes_;
};

class KillAtEveryWrite : public ::testing::Test {
protected:
    void prepareTemplate() {
        const fs::path folder = work.path() / "template";
        test::prepareSampleRunFolder(folder, sites);
        fs::current_path(folder);
        session = Session{};
        EXPECT_FALSE(readDefFile(session).failed);
        session.stcOption.comdef.yahooEndPageNum = 1;
        session.stcOption.amazonTempFileNum = 1;
        session.stcYahooStopNo = 2;
        EXPECT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        fs::current_path(work.path());
    }

    fs::path copyOf(const fs::path& source, const std::string& name) const {
        const fs::path folder = work.path() / name;
        fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        return folder;
    }

    // One start of the program in `folder`, with `extra` for the preloaded
    // library. The terms are typed only when there is no run to take up.
    test::ProgramEnd start(const fs::path& folder, std::vector<std::string> extra) const {
        std::string typed;
        if (!fs::exists(folder / fs::u8path("resultsFolder/実行結果.csv"))) {
            for (const std::string& term : test::SAMPLE_RUN_TERMS) typed += term + "\n";
        }
        const std::string name = folder.filename().string();
        extra.push_back("TORINEO_ROBOT_TERMS=" + typed);
        extra.push_back("TORINEO_ROBOT_LOG=" + (work.path() / (name + ".robot")).string());
        extra.push_back("QT_QPA_PLATFORM=offscreen");
        const pid_t pid = test::startProgram(
            {TORINEO_PROGRAM, folder, {TORINEO_WINDOW_ROBOT, TORINEO_WRITE_KILLER}, extra, logOf(name)});
        return test::waitForProgram(pid, folder, 180s);
    }

    fs::path logOf(const std::string& name) const { return work.path() / (name + ".log"); }

    // Resumes the run left in `folder` and checks what it ends with.
    void resume(const fs::path& folder, const std::string& what) const {
        if (runFinishedIn(folder)) {
            EXPECT_EQ(test::runOutputIn(folder), expected) << what;
            return;
        }
        ASSERT_EQ(start(folder, {}), test::ProgramEnd::Finished)
            << what << "\n"
            << test::readFileBytes(logOf(folder.filename().string()));
        EXPECT_EQ(test::runOutputIn(folder), expected) << what;
        EXPECT_EQ(settingsIn(folder), after) << what;
        EXPECT_FALSE(fs::exists(folder / "tempFolder")) << what;
    }

    test::TempWorkDir work;
    Session session;
    test::SampleRunSites sites;
    test::RunOutput expected;
    std::map<std::string, std::string> after;
};

TEST_F(KillAtEveryWrite, EveryResumedRunEndsWithTheFilesOfAnUninterruptedOne) {
    prepareTemplate();
    const std::map<std::string, std::string> before = settingsIn(work.path() / "template");

    const fs::path snapshots = work.path() / "snapshots";
    fs::create_directory(snapshots);
    const fs::path whole = copyOf(work.path() / "template", "whole");
    ASSERT_EQ(start(whole, {"TORINEO_SNAPSHOTS=" + snapshots.string(),
                            "TORINEO_KILL_COUNT=" + (work.path() / "count").string()}),
              test::ProgramEnd::Finished)
        << test::readFileBytes(logOf("whole"));
    expected = test::runOutputIn(whole);
    ASSERT_EQ(expected.results, RESULT_ROWS);
    after = settingsIn(whole);
    const long killPoints = std::stol(test::readFileBytes(work.path() / "count"));

    // What a kill leaves, at every point; one resume for each distinct state,
    // the last point of each (the one with the most left behind).
    std::map<std::size_t, long> distinct;
    Fingerprints fingerprints;
    for (long point = 1; point <= killPoints; ++point) {
        const fs::path left = snapshots / std::to_string(point);
        ASSERT_TRUE(fs::exists(left)) << "kill point " << point;
        EXPECT_EQ(unsoundSettingsIn(left, before, after), "")
            << "kill point " << point << ", before " << test::readFileBytes(left.string() + ".call");
        distinct.insert_or_assign(fingerprints.of(left), point);
    }
    // Every resume, and the same through real kills at a quarter, a half and
    // three quarters, each in a folder of its own; the real kills first, as
    // they run the longest.
    std::vector<std::function<void()>> runs;
    for (const long point : {killPoints / 4, killPoints / 2, killPoints * 3 / 4}) {
        runs.push_back([&, point] {
            const fs::path folder = copyOf(work.path() / "template", "killed" + std::to_string(point));
            ASSERT_EQ(start(folder, {"TORINEO_KILL_AT=" + std::to_string(point)}), test::ProgramEnd::Killed)
                << "kill point " << point;
            EXPECT_EQ(unsoundSettingsIn(folder, before, after), "") << "kill point " << point;
            resume(folder, "real kill at point " + std::to_string(point));
        });
    }
    for (const auto& [fingerprint, point] : distinct) {
        runs.push_back([&, point] {
            const std::string what = "kill point " + std::to_string(point) + ", before " +
                                     test::readFileBytes(snapshots / (std::to_string(point) + ".call"));
            resume(copyOf(snapshots / std::to_string(point), "resume" + std::to_string(point)), what);
        });
    }
    test::runAtOnce(runs);

    std::cout << "kill points covered: " << killPoints << " (" << distinct.size() << " distinct states on disk resumed)"
              << std::endl;
}

}  // namespace
}  // namespace torineo
