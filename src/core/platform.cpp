/*
 * Starts programs that outlive the call and names the file manager, with one implementation for
 * Windows and one for other systems. Windows takes a single quoted command line in UTF-16, the
 * others a null-terminated array of separate arguments. In both, a failed start throws, while what
 * the program does afterwards is not reported.
 */
#include "core/platform.h"

#include <algorithm>

#include "core/failure.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
extern char** environ;
#endif

namespace torineo {

#ifdef _WIN32

namespace {
// The first conversion only measures and the second fills the buffer. The length is passed
// explicitly, so no terminating null is counted.
std::wstring widen(const std::string& utf8) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The quotes keep an argument with blanks in one piece: C:/my folder stays one argument instead of
// two.
std::wstring quoted(const std::string& argument) { return L"\"" + widen(argument) + L"\""; }
}  // namespace

void startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring commandLine = quoted(program);
    for (const std::string& argument : arguments) commandLine += L" " + quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // With no application name given, Windows takes the program from the first quoted word. The
    // call may write into the command line, so it needs a mutable buffer.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &process)) {
        raiseFailure("cannot start " + program);
    }
    // Closing the handles only gives up our references; the process runs on.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string fileManagerProgram() { return "explorer"; }

std::string nativeFolderPath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

#else

void startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // argv wants writable, null-terminated strings, so the arguments are copied into words, which
    // must stay unchanged until the spawn returns.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        raiseFailure("cannot start " + program);
    }
    // Reap the child whenever it ends so that it leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
}

std::string fileManagerProgram() { return "xdg-open"; }

std::string nativeFolderPath(const std::string& path) { return path; }

#endif

}  // namespace torineo
