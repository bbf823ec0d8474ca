// The built program killed with SIGKILL right before each of the calls by
// which a whole run changes files in its working folder, one kill point per
// copy of the folder, and started again with "Yes" to the resume prompt: every
// resumed run ends with the files of an uninterrupted run, and no settings
// file is ever found empty or cut.
//
// The kill comes from a preloaded library that counts those calls (see
// tests/robot/write_killer.cpp); the window robot is the user.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "core/state.h"
#include "searchrun/resume_check.h"
#include "settings/common_option.h"
#include "settings/def_file.h"
#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned WORKERS = 2;
constexpr std::string_view AUCTION_ID_FILE = "オークションID.txt";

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

std::string contentOf(const std::map<std::string, std::string>& files, const std::string& name) {
    const auto found = files.find(name);
    return found == files.end() ? "(none)" : found->second;
}

// The auction-ID table holds whole lines, and never loses the ID an earlier
// run took.
bool wholeIdTable(const std::string& bytes) {
    return bytes.ends_with("\r\n") && (bytes.starts_with("k2\r\n") || bytes.find("\r\nk2\r\n") != std::string::npos);
}

class KillAtEveryWrite : public ::testing::Test {
protected:
    // The sample folder with the run's options: one result page a term, and
    // batches of two so that the first term is written in two.
    fs::path prepareTemplate() {
        const fs::path folder = work.path() / "template";
        test::prepareSampleRunFolder(folder, sites);
        fs::current_path(folder);
        resetState();
        EXPECT_FALSE(readDefFile().failed);
        stcOption.comdef.yahooEndPageNum = 1;
        stcOption.amazonTempFileNum = 2;
        EXPECT_FALSE(writeCommonOption().failed);
        fs::current_path(work.path());
        return folder;
    }

    fs::path copyOfTemplate(const std::string& name) const {
        const fs::path folder = work.path() / name;
        fs::copy(work.path() / "template", folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        return folder;
    }

    // One start of the program in `folder`; `killAt` 0 runs it to its end.
    // The terms are typed only when there is no run to take up.
    test::ProgramEnd start(const fs::path& folder, long killAt) const {
        std::string typed;
        if (!fs::exists(folder / fs::u8path("resultsFolder/実行結果.csv"))) {
            for (const std::string& term : test::SAMPLE_RUN_TERMS) typed += term + "\n";
        }
        const std::string name = folder.filename().string();
        const pid_t pid = test::startProgram(
            {TORINEO_PROGRAM,
             folder,
             {TORINEO_WINDOW_ROBOT, TORINEO_WRITE_KILLER},
             {"TORINEO_ROBOT_TERMS=" + typed, "TORINEO_ROBOT_LOG=" + (work.path() / (name + ".robot")).string(),
              "TORINEO_KILL_AT=" + std::to_string(killAt),
              "TORINEO_KILL_COUNT=" + (work.path() / (name + ".count")).string(), "QT_QPA_PLATFORM=offscreen"},
             work.path() / (name + ".log")});
        return test::waitForProgram(pid, folder, 120s);
    }

    long countedIn(const std::string& name) const {
        return std::stol("0" + test::readFileBytes(work.path() / (name + ".count")));
    }

    std::string logOf(const std::string& name) const { return test::readFileBytes(work.path() / (name + ".log")); }

    // Kills a run at call `killAt`, checks the settings it left, resumes it
    // and checks what it ends with.
    void killAndResume(long killAt, const test::RunOutput& expected, const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) const {
        const std::string name = "kill" + std::to_string(killAt);
        const fs::path folder = copyOfTemplate(name);
        ASSERT_EQ(start(folder, killAt), test::ProgramEnd::Killed) << "kill point " << killAt << "\n" << logOf(name);

        for (const auto& [file, bytes] : settingsIn(folder)) {
            if (file == AUCTION_ID_FILE) {
                EXPECT_TRUE(wholeIdTable(bytes)) << "kill point " << killAt << ": " << file << " is\n" << bytes;
            } else {
                EXPECT_TRUE(bytes == contentOf(before, file) || bytes == contentOf(after, file))
                    << "kill point " << killAt << ": " << file << " is neither the old nor the new one";
            }
        }

        ASSERT_EQ(start(folder, 0), test::ProgramEnd::Finished) << "kill point " << killAt << "\n" << logOf(name);
        EXPECT_EQ(test::runOutputIn(folder), expected) << "kill point " << killAt;
        EXPECT_EQ(settingsIn(folder), after) << "kill point " << killAt;
        EXPECT_FALSE(fs::exists(folder / "tempFolder")) << "kill point " << killAt;
        if (!HasFailure()) fs::remove_all(folder);
    }

    test::TempWorkDir work;
    test::SampleRunSites sites;
};

TEST_F(KillAtEveryWrite, EveryResumedRunEndsWithTheFilesOfAnUninterruptedOne) {
    const fs::path templateFolder = prepareTemplate();
    const std::map<std::string, std::string> before = settingsIn(templateFolder);

    const fs::path whole = copyOfTemplate("whole");
    ASSERT_EQ(start(whole, 0), test::ProgramEnd::Finished) << logOf("whole");
    const long killPoints = countedIn("whole");
    const test::RunOutput expected = test::runOutputIn(whole);
    ASSERT_EQ(expected.results, test::SAMPLE_RUN_RESULT_ROWS);
    const std::map<std::string, std::string> after = settingsIn(whole);
    ASSERT_GT(killPoints, 0);

    std::atomic<long> next{1};
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < WORKERS; ++i) {
        workers.emplace_back([&] {
            for (long killAt = next++; killAt <= killPoints; killAt = next++) {
                killAndResume(killAt, expected, before, after);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::cout << "kill points covered: " << killPoints << std::endl;
}

}  // namespace
}  // namespace torineo
