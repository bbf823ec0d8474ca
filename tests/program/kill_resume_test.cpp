// The built program, killed with SIGKILL at several points of a run and
// started again each time with "Yes" to the resume prompt, must end with the
// files of an uninterrupted run.
//
// The program is the real executable, started in the run's folder with the
// window robot preloaded as its user. The simulated sites stay in this
// process, so a kill can be timed to a request the program makes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "core/state.h"
#include "searchrun/resume_check.h"
#include "settings/common_option.h"
#include "settings/def_file.h"
#include "sites/sample_run.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* FINISHED = "処理が終了しました。";

enum class ProgramEnd { Finished, Failed, Killed };

// Where to kill: the first request for an auction-site address starting with
// `auctionPath`, or the first marketplace search for `keyword`, after the
// program started.
struct KillPoint {
    std::string what;
    std::string auctionPath;
    std::string keyword;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class KillAndResume : public ::testing::Test {
protected:
    KillAndResume() {
        sites.auction.onRequest([this](const std::string& target) { killAtAuctionRequest(target); });
    }

    // The sample folder with the run's options: one result page a term, and
    // batches of two so that a term is written in more than one.
    fs::path prepareFolder(const std::string& name) {
        const fs::path folder = work.path() / name;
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

    // Starts the program in `folder` and waits for it to end, killing it at
    // `killPoint` when given. `terms` are typed into the main window.
    ProgramEnd runProgram(const fs::path& folder, const std::vector<std::string>& terms,
                          const std::optional<KillPoint>& killPoint) {
        std::string typed;
        for (const std::string& term : terms) typed += term + "\n";
        test::writeFileBytes(robotLog(), "");
        std::vector<std::string> environment{"LD_PRELOAD=" TORINEO_WINDOW_ROBOT, "TORINEO_ROBOT_TERMS=" + typed,
                                             "TORINEO_ROBOT_LOG=" + robotLog().string(), "QT_QPA_PLATFORM=offscreen"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable(*entry);
            if (!variable.starts_with("LD_PRELOAD=") && !variable.starts_with("TORINEO_ROBOT_") &&
                !variable.starts_with("QT_QPA_PLATFORM=")) {
                environment.push_back(variable);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(TORINEO_PROGRAM), nullptr};
        const int log = ::open((work.path() / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);

        const std::size_t searchesBefore = sites.marketplace.searchedKeywords().size();
        {
            std::lock_guard lock(killing);
            armed = killPoint ? killPoint->auctionPath : "";
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execve(TORINEO_PROGRAM, argv, envp.data());
            ::_exit(127);
        }
        ::close(log);
        ::setpgid(pid, pid);
        program = pid;

        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 240s;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (killPoint && !killPoint->keyword.empty() && searchedSince(searchesBefore, killPoint->keyword)) {
                killProgram();
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the program did not end";
                killProgram();
            }
            std::this_thread::sleep_for(5ms);
        }
        {
            std::lock_guard lock(killing);
            armed.clear();
        }
        killProgram();
        program = 0;
        killLeftovers(folder);
        if (WIFSIGNALED(status)) return ProgramEnd::Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramEnd::Finished : ProgramEnd::Failed;
    }

    // The texts of the message boxes the last start of the program showed.
    std::vector<std::string> messages() const { return linesOf(test::readFileBytes(robotLog())); }
    std::string programLog() const { return test::readFileBytes(work.path() / "program.log"); }

    test::TempWorkDir work;
    test::SampleRunSites sites;

private:
    fs::path robotLog() const { return work.path() / "robot.log"; }

    bool searchedSince(std::size_t before, const std::string& keyword) const {
        const std::vector<std::string> searched = sites.marketplace.searchedKeywords();
        return std::find(searched.begin() + static_cast<long>(before), searched.end(), keyword) != searched.end();
    }

    void killAtAuctionRequest(const std::string& target) {
        std::lock_guard lock(killing);
        if (!armed.empty() && target.starts_with(armed)) {
            armed.clear();
            killProgram();
        }
    }

    // A killed program leaves its browser driver and browser behind, in
    // process groups of their own: they are found by their working folder.
    static void killLeftovers(const fs::path& folder) {
        for (int round = 0; round < 100; ++round) {
            bool found = false;
            for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
                const std::string name = entry.path().filename().string();
                if (name.find_first_not_of("0123456789") != std::string::npos) continue;
                std::error_code error;
                const fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
                if (error || !cwd.string().starts_with(folder.string())) continue;
                std::ifstream stat(entry.path() / "stat");
                std::string pid, command, state;
                if (!(stat >> pid >> command >> state) || state == "Z") continue;
                found = true;
                const pid_t process = std::stoi(name);
                const pid_t group = ::getpgid(process);
                if (group > 1 && group != ::getpgrp()) ::kill(-group, SIGKILL);
                ::kill(process, SIGKILL);
            }
            if (!found) return;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "processes of the program outlived it";
    }

    void killProgram() {
        const pid_t group = program;
        if (group <= 0) return;
        ::kill(-group, SIGKILL);
    }

    std::mutex killing;
    std::string armed;
    std::atomic<pid_t> program{0};
};

TEST_F(KillAndResume, EndsWithTheFilesOfAnUninterruptedRun) {
    const fs::path whole = prepareFolder("whole");
    ASSERT_EQ(runProgram(whole, test::SAMPLE_RUN_TERMS, std::nullopt), ProgramEnd::Finished) << programLog();
    EXPECT_EQ(messages(), std::vector<std::string>{FINISHED});
    const test::RunOutput expected = test::runOutputIn(whole);
    ASSERT_EQ(expected.results, test::SAMPLE_RUN_RESULT_ROWS);

    const fs::path killed = prepareFolder("killed");
    const std::vector<KillPoint> killPoints{
        {"starting the first term", "/seller/yamada", ""},
        {"collecting the first page", "/jp/auction/y2", ""},
        {"matching before the first batch", "", "ノートパソコン 二"},
        {"matching after the first batch", "", "ノートパソコン 三"},
        {"starting the second term", "/search/search", ""},
        {"collecting the second term", "/jp/auction/k2", ""},
    };
    std::vector<std::string> terms = test::SAMPLE_RUN_TERMS;
    for (const KillPoint& point : killPoints) {
        ASSERT_EQ(runProgram(killed, terms, point), ProgramEnd::Killed) << point.what << "\n" << programLog();
        terms.clear();  // from now on the run is resumed, not typed again
    }
    ASSERT_EQ(runProgram(killed, terms, std::nullopt), ProgramEnd::Finished) << programLog();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(RESUME_QUESTION), FINISHED}));

    EXPECT_EQ(test::runOutputIn(killed), expected);
    EXPECT_FALSE(fs::exists(killed / "tempFolder"));
}

// A user's first start on a machine without network: no driver yet, the
// driver index out of reach. The browser comes from the system's packages,
// and so does the driver that start-up puts in place for it.
TEST_F(KillAndResume, FirstStartWithoutNetworkRunsThroughThePackagedDriver) {
    const fs::path folder = prepareFolder("fresh");
    fs::remove_all(folder / "driver");
    test::writeFileBytes(folder / "defFolder/sites.ini", sites.sitesIni() + "driver_index = http://127.0.0.1:9\n");

    ASSERT_EQ(runProgram(folder, {"yamada"}, std::nullopt), ProgramEnd::Finished) << programLog();

    EXPECT_EQ(messages(), std::vector<std::string>{FINISHED});
    EXPECT_FALSE(sites.marketplace.searchedKeywords().empty());
    EXPECT_EQ(test::readFileBytes(folder / "driver/chromedriver"), test::systemDriverBytes());
    fs::current_path(folder);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"Chromeドライバー更新でエラーが発生しました。"});
    fs::current_path(work.path());
}

}  // namespace
}  // namespace torineo
