/*
 * Runs child processes on POSIX systems, each in its own process group with its output going into
 * a pipe. A reader thread moves the pipe's bytes into a ProcessOutput, which the waiting methods
 * consult. The child's exit is first only peeked at and is collected in end(), because its process
 * id stays reserved until then. The destructor ends the child, then stops the reader, and closes
 * the pipe last. Two free functions check and kill processes by id alone.
 */
#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/paths.h"
#include "core/process.h"
#include "core/process_output.h"

extern char** environ;

namespace torineo {

namespace {

// A wait for the exit can overshoot its limit by about this much.
constexpr std::chrono::milliseconds EXIT_POLL{10};
// Bounds how long the reader takes to notice stopReading while the pipe is silent.
constexpr int READER_POLL_MILLISECONDS = 100;

// Inherited entries whose name is being changed are left out, so the child does not see both
// values. With A=1 inherited and A changed to 2, only A=2 is passed on.
std::vector<std::string> childEnvironment(const EnvironmentChanges& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& change : changes) replaced = replaced || change.first == name;
        if (!replaced) entries.emplace_back(text);
    }
    for (const auto& [name, value] : changes) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into the given strings, which must outlive the result and stay unchanged. The
// closing null marks the end for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (std::string& word : words) result.push_back(word.data());
    result.push_back(nullptr);
    return result;
}

// Owns the spawn attributes so that every exit path frees them.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

struct ChildProcess::State {
    pid_t pid = 0;
    int readEnd = -1;
    ProcessOutput output;
    std::atomic<bool> stopReading{false};
    std::thread reader;
    // Once set, pid may belong to another process and must not be signalled. The reader thread
    // does not touch this flag or status, so neither is locked.
    bool reaped = false;
    // The raw wait status, meaningful only once reaped is set.
    int status = 0;

    // The child's end, looked at without reaping it: while it is not reaped its
    // id (and the id of its process group) cannot be taken by another process.
    std::optional<int> peekExit() {
        if (reaped) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Zeroed because waitid also succeeds when the child is still running; si_pid then stays 0
        // and differs from pid.
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid) {
            return std::nullopt;
        }
        return info.si_code == CLD_EXITED ? info.si_status : -1;
    }

    // The exit is checked before the clock, so a deadline already past still gets one look and no
    // sleep.
    void waitUntilExited(std::chrono::steady_clock::time_point deadline) {
        while (!peekExit() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(EXIT_POLL);
    }

    void readOutput() {
        char buffer[4096];
        while (!stopReading) {
            // Polling with a timeout instead of a blocking read lets the loop see stopReading even
            // when another process keeps the pipe open without writing.
            pollfd watched{readEnd, POLLIN, 0};
            const int ready = poll(&watched, 1, READER_POLL_MILLISECONDS);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) continue;
            const ssize_t count = read(readEnd, buffer, sizeof(buffer));
            if (count > 0) {
                output.append(std::string_view(buffer, static_cast<std::size_t>(count)));
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                break;
            }
        }
        // Reached on end of output, error and stop alike, so that threads waiting for a line or
        // for the end are released.
        output.close();
    }
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const EnvironmentChanges& environment, ChildOutput captured)
    : state_(std::make_unique<State>()) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile; the duplicates
    // made below for the child do not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) raiseFailure("cannot make a pipe: " + std::string(std::strerror(errno)));
    SpawnSetup setup;
    // A child that reads its input gets end of file at once instead of waiting for the terminal.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], 1);
    if (captured == ChildOutput::OutputAndErrors) {
        posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    }
    // Blocked and ignored signals would pass on to the child. An empty mask and default handling
    // make sure that SIGTERM from end() is not held back by settings of ours.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, signal);
    // Its own process group, so that whatever it leaves behind can be ended with it.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Zero makes the child's own id the group id, which is what end() relies on when it signals
    // -pid.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = childEnvironment(environment);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(variables);
    // A bare name such as "tool" is looked up in PATH; "./tool" has a directory part and is
    // started as given.
    const bool searchPath = !program.has_parent_path();
    const int error =
        searchPath
            ? posix_spawnp(&state_->pid, words[0].c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data())
            : posix_spawn(&state_->pid, words[0].c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    // Our copy of the write end must go, or the reader would never see the end of the output.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        throw ProcessStartError("cannot start " + fromPath(program) + ": " + std::strerror(error),
                                std::source_location::current());
    }
    state_->readEnd = pipeEnds[0];
    // The thread starts only after readEnd is set. It holds a plain pointer to the state, which is
    // valid because the destructor joins the thread before the state is freed.
    state_->reader = std::thread([state = state_.get()] { state->readOutput(); });
}

// The reader still uses readEnd until it is joined, so the descriptor is closed last.
ChildProcess::~ChildProcess() {
    end();
    state_->stopReading = true;
    state_->reader.join();
    close(state_->readEnd);
}

std::optional<std::string> ChildProcess::waitForLine(const std::function<bool(const std::string&)>& accept,
                                                     std::chrono::milliseconds limit) {
    return state_->output.waitForLine(accept, limit);
}

bool ChildProcess::waitForOutputEnd(std::chrono::milliseconds limit) { return state_->output.waitForClose(limit); }

std::string ChildProcess::output() const { return state_->output.text(); }

bool ChildProcess::running() { return !state_->peekExit(); }

std::optional<int> ChildProcess::exitCode() { return state_->peekExit(); }

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    state_->waitUntilExited(std::chrono::steady_clock::now() + limit);
    return state_->peekExit().has_value();
}

// Does nothing on a second call. A child that has already ended skips the signals to itself, but
// its group is still cleared and its status collected.
void ChildProcess::end(std::chrono::milliseconds grace) {
    if (state_->reaped) return;
    if (!state_->peekExit()) {
        // The polite request goes to the child alone, not to its group, so it can wind up its own
        // helpers.
        kill(state_->pid, SIGTERM);
        state_->waitUntilExited(std::chrono::steady_clock::now() + grace);
        if (!state_->peekExit()) kill(state_->pid, SIGKILL);
    }
    // Whatever it started and left in its group goes with it.
    kill(-state_->pid, SIGKILL);
    // Reaping comes after the group signal: until then the ended child keeps its id reserved, so
    // -pid cannot mean a stranger's group. An interrupted wait is repeated.
    while (waitpid(state_->pid, &state_->status, 0) < 0 && errno == EINTR) {
    }
    state_->reaped = true;
}

long ChildProcess::id() const { return state_->pid; }

bool processRunning(long processId) {
    // Zero and negative ids address whole process groups in kill, not one process.
    if (processId <= 0) return false;
    // Signal 0 delivers nothing and only tests for existence. EPERM means that the process exists
    // but belongs to someone else.
    if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
    // An ended process that nobody reaped yet still answers; its state says "Z".
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    // Where the state cannot be read, the answer from kill stands.
    if (!stat || !std::getline(stat, text)) return true;
    // The name in parentheses may itself hold blanks and parentheses, so the last one is sought.
    // In "12 (a) b) S 1" the state is the S two characters after it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return true;
    const char state = text[close + 2];
    return state != 'Z' && state != 'X';
}

void endProcess(long processId) {
    // The guard matters here: kill with 0 would hit our own process group, and with -1 every
    // process we may signal.
    if (processId > 0) kill(static_cast<pid_t>(processId), SIGKILL);
}

}  // namespace torineo

#endif
