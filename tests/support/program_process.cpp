/*
 * Starts a program with fork and execve, polls until it ends, then kills what is left of it and
 * turns the wait status into a result. The child leads its own process group, so its pid doubles
 * as the group id that killProgram() signals. Both public waiting calls share one loop and differ
 * in how they read the status. Descendants outside the group are found through /proc by working
 * folder, so programs running at the same time need separate folders.
 */
#include "support/program_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

namespace torineo::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string nameOf(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The launch's own pairs go in first, and an inherited variable is dropped when its name is
// already there. LD_PRELOAD is set even with no libraries, so this process's own value is not
// passed on; a.so and b.so give "a.so:b.so".
std::vector<std::string> environmentOf(const ProgramLaunch& launch) {
    std::vector<std::string> environment = launch.environment;
    std::string preload;
    for (const std::string& library : launch.preload) preload += (preload.empty() ? "" : ":") + library;
    environment.push_back("LD_PRELOAD=" + preload);
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const bool replaced = std::any_of(environment.begin(), environment.end(),
                                          [&](const std::string& mine) { return nameOf(mine) == nameOf(variable); });
        if (!replaced) environment.push_back(variable);
    }
    return environment;
}

// Whether `cwd` is `folder` or lies inside it; "run1" does not hold "run12".
bool isInside(const fs::path& cwd, const fs::path& folder) {
    const std::string inside = folder.string();
    const std::string path = cwd.string();
    return path == inside || path.starts_with(inside + "/");
}

// A killed program leaves its browser driver and browser behind, in process
// groups of their own: they are found by their working folder.
void killLeftovers(const fs::path& folder) {
    // Repeated because a process can start another while /proc is being read; the test fails after
    // 100 rounds, at least two seconds.
    for (int round = 0; round < 100; ++round) {
        bool found = false;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::error_code error;
            // A process that has just gone, or whose link may not be read, gives an error and is
            // skipped.
            const fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
            if (error || !isInside(cwd, folder)) continue;
            std::ifstream stat(entry.path() / "stat");
            std::string pid, command, state;
            if (!(stat >> pid >> command >> state) || state == "Z") continue;
            found = true;
            const pid_t process = std::stoi(name);
            const pid_t group = ::getpgid(process);
            // The whole group is signalled to catch its other members, but not the test's own
            // group, which would end the test itself.
            if (group > 1 && group != ::getpgrp()) ::kill(-group, SIGKILL);
            ::kill(process, SIGKILL);
        }
        if (!found) return;
        std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "processes of the program outlived it";
}

}  // namespace

pid_t startProgram(const ProgramLaunch& launch) {
    // Strings and pointer arrays are built before fork(): with other threads running, the child
    // may not allocate memory. The pointers stay valid only while these vectors are left
    // unchanged.
    std::vector<std::string> environment = environmentOf(launch);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = launch.program;
    std::vector<std::string> arguments = launch.arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // O_CLOEXEC keeps this descriptor out of programs that other threads start meanwhile; the
    // copies dup2 makes in the child stay open across execve.
    const int output = ::open(launch.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    // Parent and child both call setpgid, so the group exists whichever runs first and
    // killProgram() can be used as soon as this returns.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::chdir(launch.folder.c_str()) != 0) ::_exit(127);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(output);
    ::setpgid(pid, pid);
    return pid;
}

namespace {

// The raw status of waitpid.
int waitForStatus(pid_t pid, const fs::path& folder, std::chrono::seconds limit, const std::function<void()>& poll) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (poll) poll();
        // The loop goes on after the kill, so that waitpid still collects the ended child and its
        // status.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program in " << folder << " did not end";
            killProgram(pid);
        }
        std::this_thread::sleep_for(5ms);
    }
    // The group outlasts its leader while a member runs, so this reaches children still in it;
    // killLeftovers() then takes those in other groups.
    killProgram(pid);
    killLeftovers(folder);
    return status;
}

}  // namespace

ProgramEnd waitForProgram(pid_t pid, const fs::path& folder, std::chrono::seconds limit,
                          const std::function<void()>& poll) {
    const int status = waitForStatus(pid, folder, limit, poll);
    if (WIFSIGNALED(status)) return ProgramEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramEnd::Finished : ProgramEnd::Failed;
}

int waitForExitStatus(pid_t pid, const fs::path& folder, std::chrono::seconds limit) {
    const int status = waitForStatus(pid, folder, limit, {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void killProgram(pid_t pid) {
    // The minus sign addresses the group. Without the guard, 0 would signal the test's own group
    // and -1, from a failed fork, would address process 1.
    if (pid > 0) ::kill(-pid, SIGKILL);
}

void runAtOnce(const std::vector<std::function<void()>>& jobs) {
    constexpr unsigned LEAST_WORKERS = 3;
    const unsigned workers = std::max(LEAST_WORKERS, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned worker = 0; worker < workers; ++worker) {
        threads.emplace_back([&] {
            // Each index goes to one worker: with 5 jobs and 3 workers, jobs 3 and 4 go to
            // whichever workers are free first. An exception leaving a job ends the whole process.
            for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
        });
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace torineo::test
