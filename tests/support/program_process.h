#pragma once
// The built program as a child process: started in a working folder with
// libraries preloaded (the window robot as its user), waited for, and killed
// with everything it started.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace torineo::test {

enum class ProgramEnd { Finished, Failed, Killed };

struct ProgramLaunch {
    std::string program;                   // the executable
    std::filesystem::path folder;          // its working folder
    std::vector<std::string> preload;      // libraries for LD_PRELOAD
    std::vector<std::string> environment;  // NAME=value pairs added to (or replacing) this process's
    std::filesystem::path output;          // receives its stdout and stderr (appended)
    std::vector<std::string> arguments{};  // after the program's name
};

// Starts the program in a process group of its own.
pid_t startProgram(const ProgramLaunch& launch);

// Waits for the program to end, calling `poll` every few milliseconds (it
// may kill the group). Kills it when `limit` passes (a test failure), then
// removes what it left running in its folder.
ProgramEnd waitForProgram(pid_t pid, const std::filesystem::path& folder, std::chrono::seconds limit,
                          const std::function<void()>& poll = {});

// The same, for the program's exit status; -1 when it was killed.
int waitForExitStatus(pid_t pid, const std::filesystem::path& folder, std::chrono::seconds limit);

// Runs the jobs, in order, several at a time on threads of their own: one
// per core, and at least three, as programs started from them mostly wait
// on the browser and the sites.
void runAtOnce(const std::vector<std::function<void()>>& jobs);

// SIGKILL to the program's process group.
void killProgram(pid_t pid);

}  // namespace torineo::test
