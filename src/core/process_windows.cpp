/*
 * Starts a child process without a console, collects its output through a pipe and lets the caller
 * wait for a line, for the end of the output or for the exit. The constructor builds the command
 * line and environment block, creates the process and then starts a reader thread, which shares
 * State with the caller's thread. The destructor ends the child, stops the reader and only then
 * closes the handles. processRunning() and endProcess() work on a bare process id instead.
 */
#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <cwctype>
#include <thread>

#include "core/paths.h"
#include "core/process.h"
#include "core/process_output.h"

namespace torineo {

namespace {

constexpr DWORD READER_IDLE_MILLISECONDS = 50;

// The first call measures, the second fills. Empty text returns early because MultiByteToWideChar
// treats a zero length as an error.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument quoted so that the child's C runtime reads it back unchanged.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are escapes only before a quote, so a run of n becomes 2n + 1 there and
        // stays n before other characters: a\"b is written as a\\\"b.
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

bool sameName(const std::wstring& entry, const std::wstring& name) {
    // The size test comes first so that entry[name.size()] exists; the = required there keeps PATH
    // from matching PATHEXT=.
    if (entry.size() <= name.size() || entry[name.size()] != L'=') return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::towupper(entry[i]) != std::towupper(name[i])) return false;
    }
    return true;
}

// The caller's environment with the changes applied, as a CreateProcess block.
std::wstring environmentBlock(const EnvironmentChanges& changes) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        bool replaced = false;
        for (const auto& change : changes) replaced = replaced || sameName(text, widen(change.first));
        if (!replaced) block += text + L'\0';
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : changes) block += widen(name) + L"=" + widen(value) + L'\0';
    // Each entry carries its own terminator; this extra one ends the block.
    return block + L'\0';
}

}  // namespace

struct ChildProcess::State {
    HANDLE process = nullptr;
    DWORD processId = 0;
    HANDLE readEnd = nullptr;
    ProcessOutput output;
    std::atomic<bool> stopReading{false};
    std::thread reader;

    void readOutput() {
        char buffer[4096];
        while (!stopReading) {
            DWORD available = 0;
            // ReadFile would block on an empty pipe, so the peek comes first and stopReading is
            // tested again after a sleep of about 50 ms.
            if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) break;  // every writer closed it
            if (available == 0) {
                Sleep(READER_IDLE_MILLISECONDS);
                continue;
            }
            DWORD count = 0;
            if (!ReadFile(readEnd, buffer, sizeof(buffer), &count, nullptr)) break;
            output.append(std::string_view(buffer, count));
        }
        output.close();
    }
};

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const EnvironmentChanges& environment, ChildOutput captured)
    : state_(std::make_unique<State>()) {
    SECURITY_ATTRIBUTES inheritable{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&state_->readEnd, &writeEnd, &inheritable, 0)) raiseFailure("cannot make a pipe");
    SetHandleInformation(state_->readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                 OPEN_EXISTING, 0, nullptr);

    std::wstring commandLine = quoted(program.wstring());
    for (const std::string& argument : arguments) commandLine += L" " + quoted(widen(argument));
    std::wstring block = environmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = writeEnd;
    startup.hStdError = captured == ChildOutput::OutputAndErrors ? writeEnd : nothing;
    PROCESS_INFORMATION created{};
    // With no separate application name, the program is taken from the command line, where its
    // quotes keep a path with spaces whole. CreateProcessW may write into that buffer, hence
    // data() of a local string.
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &created);
    // Read before the CloseHandle calls, which can overwrite it.
    const DWORD error = GetLastError();
    // If this copy stayed open, the pipe would never report its writers gone and the reader would
    // miss the end of the output.
    CloseHandle(writeEnd);
    if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
    if (!started) {
        // The destructor does not run for a constructor that throws, so the read end is closed
        // here.
        CloseHandle(state_->readEnd);
        throw ProcessStartError("cannot start " + fromPath(program) + ": error " + std::to_string(error),
                                std::source_location::current());
    }
    CloseHandle(created.hThread);
    state_->process = created.hProcess;
    state_->processId = created.dwProcessId;
    state_->reader = std::thread([state = state_.get()] { state->readOutput(); });
}

ChildProcess::~ChildProcess() {
    end();
    // A process the child started may still hold the write end, so the reader cannot count on the
    // pipe breaking; the flag lets join() return. The read end is closed after the join because
    // the reader uses it until then.
    state_->stopReading = true;
    state_->reader.join();
    CloseHandle(state_->readEnd);
    CloseHandle(state_->process);
}

std::optional<std::string> ChildProcess::waitForLine(const std::function<bool(const std::string&)>& accept,
                                                     std::chrono::milliseconds limit) {
    return state_->output.waitForLine(accept, limit);
}

bool ChildProcess::waitForOutputEnd(std::chrono::milliseconds limit) { return state_->output.waitForClose(limit); }

std::string ChildProcess::output() const { return state_->output.text(); }

bool ChildProcess::running() { return WaitForSingleObject(state_->process, 0) == WAIT_TIMEOUT; }

std::optional<int> ChildProcess::exitCode() {
    // Asked first because GetExitCodeProcess also succeeds for a live process, giving STILL_ACTIVE
    // instead of an exit code.
    if (running()) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(state_->process, &code);
    return static_cast<int>(code);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds limit) {
    return WaitForSingleObject(state_->process, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

// A child without a console cannot be asked to stop politely; it is ended.
void ChildProcess::end(std::chrono::milliseconds) {
    if (running()) TerminateProcess(state_->process, 1);
    // TerminateProcess only starts the ending; after this wait the process is really gone.
    WaitForSingleObject(state_->process, INFINITE);
}

long ChildProcess::id() const { return static_cast<long>(state_->processId); }

bool processRunning(long processId) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// Returns without waiting, so the process may still be running for a moment afterwards.
void endProcess(long processId) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return;
    TerminateProcess(process, 1);
    CloseHandle(process);
}

}  // namespace torineo

#endif
