// The built program switched search tool → inventory tool → search tool →
// inventory tool by its stand-in user and then closed: one popup-free end of
// the one process, the definition file written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "sites/sample_run.h"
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

    std::vector<std::string> environment{"LD_PRELOAD=" TORINEO_WINDOW_ROBOT,
                                         "TORINEO_ROBOT_SWITCHES=" + std::to_string(SWITCHES),
                                         "TORINEO_ROBOT_LOG=" + robotLog.string(), "QT_QPA_PLATFORM=offscreen"};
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
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end";
            ::kill(-pid, SIGKILL);
        }
        std::this_thread::sleep_for(10ms);
    }

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFileBytes(work.path() / "program.log");
    // The three switch questions and nothing else: no error popup at the end.
    const std::string toInventory = "在庫管理ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";
    const std::string toSearch = "検索ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";
    EXPECT_EQ(test::readFileBytes(robotLog), toInventory + toSearch + toInventory);
    EXPECT_TRUE(fs::exists(folder / "defFolder/define.ini"));
    EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv"));
}

}  // namespace
}  // namespace torineo
