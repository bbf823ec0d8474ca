#pragma once
// Child processes without a shell (and without a console window on Windows):
// short commands whose output we read, and long-running helpers such as the
// browser driver whose output we watch while they run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"

namespace torineo {

// A program that could not be started (missing, not executable).
class ProcessStartError : public Failure {
public:
    using Failure::Failure;
};

// Variables set or replaced in a child's environment; the rest is inherited.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// What of a child's output is read; the rest goes to the null device.
enum class ChildOutput { OutputAndErrors, OutputOnly };

struct CommandOutput {
    int exitCode = 0;    // -1 when the command was ended for taking too long or by a signal
    std::string output;  // standard output only, as a redirection to a file would keep it
};

// Runs a program with arguments, waits for it and gives its output. A program
// found through PATH when `program` has no directory part. Throws
// ProcessStartError when it cannot be started. A command still running after
// `limit` is ended.
CommandOutput runCommand(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds limit = std::chrono::seconds(30));

// A running child whose output (standard output and error, interleaved as
// written, unless asked otherwise) is read on a background thread, so that it never blocks on a full pipe. Ending the
// object ends the child (and, on POSIX systems, every process left in its process group).
class ChildProcess {
public:
    // Throws ProcessStartError when the program cannot be started.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const EnvironmentChanges& environment = {}, ChildOutput read = ChildOutput::OutputAndErrors);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first output line (without its line end) that `accept` takes, waiting
    // up to `limit`; absent when the time passes or the output ends first.
    std::optional<std::string> waitForLine(const std::function<bool(const std::string&)>& accept,
                                           std::chrono::milliseconds limit);
    // Waits up to `limit` for the output to end (the child and everything that
    // inherited its output closed it); true when it ended.
    bool waitForOutputEnd(std::chrono::milliseconds limit);
    // Everything the child wrote so far (the most recent part when it wrote a lot).
    std::string output() const;

    bool running();
    // The exit code once the child has ended; -1 when a signal ended it.
    std::optional<int> exitCode();
    // Waits up to `limit` for the child to end by itself; true when it ended.
    bool waitForExit(std::chrono::milliseconds limit);
    // Ends the child: a polite request first, force after `grace`.
    void end(std::chrono::milliseconds grace = std::chrono::seconds(2));
    long id() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether a process that is not our child is still running.
bool processRunning(long processId);
// Ends a process that is not our child, by force.
void endProcess(long processId);

}  // namespace torineo
