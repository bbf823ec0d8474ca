/*
 * Answers what differs by platform when a browser and its driver are found and started: file
 * names, display, version query, driver archive and process lookup. One of two sets of the same
 * functions is compiled in, for Windows or for other systems, and the code after them is shared.
 * hideBrowserWindows sets a flag that nothing clears and that automationArguments reads, so it has
 * to be called before the arguments of a browser are built.
 */
#include "browser/browser_platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "core/constants.h"
#include "core/paths.h"

namespace torineo {

namespace {

// Keeps a browser of ours away from the network except for the pages we open,
// and starts it the same way every time.
const std::vector<std::string>& quietArguments() {
    static const std::vector<std::string> arguments = {"--disable-gpu",  "--disable-quic",
                                                       "--no-first-run", "--disable-background-networking",
                                                       "--disable-sync", "--disable-component-update"};
    return arguments;
}

#ifndef _WIN32
constexpr const char* PACKAGED_DRIVER = "/usr/bin/chromedriver";

// ":0", ":0.1" and "unix:0" are local displays, served through /tmp/.X11-unix/X0.
bool xDisplayUsable(std::string_view display) {
    // The last colon is taken, as a host may hold colons itself. For ":0.1" the host is empty and
    // the number is cut at the dot to "0".
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view host = display.substr(0, colon);
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty()) return false;
    if (!host.empty() && host != "unix") return true;  // a remote server we cannot look at from here
    // The overload with an error code does not throw for a path that cannot be checked; such a
    // display counts as unusable.
    std::error_code ignored;
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::string(number), ignored);
}
#endif

bool namesBrowser(std::string program) {
    // Lower case first, so that "Chrome" matches too; unsigned char because tolower is undefined
    // for most negative values.
    std::transform(program.begin(), program.end(), program.begin(), [](unsigned char c) { return std::tolower(c); });
    return program.find("chrom") != std::string::npos;
}

}  // namespace

#ifdef _WIN32

long currentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

bool isBrowserProcess(long processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return false;
    char path[MAX_PATH] = {};
    // Holds the buffer size going in and the length without the terminator coming out, which
    // bounds the string built below.
    DWORD length = MAX_PATH;
    const bool named = QueryFullProcessImageNameA(process, 0, path, &length) != 0;
    CloseHandle(process);
    // Only the file name is tested, so a folder with "chrom" in its name makes no match.
    return named && namesBrowser(std::filesystem::path(std::string(path, length)).filename().string());
}

std::string driverExecutableName() { return "chromedriver.exe"; }
std::string browserExecutableName() { return "chrome.exe"; }
bool displayUsable() { return true; }
std::vector<std::string> temporaryFolderVariables() { return {"TMP", "TEMP"}; }

BrowserVersionQuery browserVersionQuery(const std::optional<std::filesystem::path>&) {
    // The answer of reg also names the key, hence the marker for the line with the value.
    return {"reg", {"query", "HKEY_CURRENT_USER\\Software\\Google\\Chrome\\BLBeacon", "/v", "version"}, "version"};
}

// Google Chrome brings no driver of its own on Windows.
DriverPlatform driverPlatform() {
    return {"/chromedriver_win32.zip", "chromedriver-win32/chromedriver.exe", "win32", driverExecutableName(),
            std::nullopt};
}

#else

std::string driverExecutableName() { return "chromedriver"; }
std::string browserExecutableName() { return "chrome"; }

bool displayUsable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && xDisplayUsable(display);
}

std::vector<std::string> temporaryFolderVariables() { return {"TMPDIR"}; }

long currentProcessId() { return static_cast<long>(::getpid()); }

bool isBrowserProcess(long processId) {
    // Linux cuts this name to 15 characters, which still holds "chromedriver" in full. For a
    // process that is gone the file does not open, getline fails and the answer is false.
    std::ifstream name("/proc/" + std::to_string(processId) + "/comm");
    std::string program;
    return std::getline(name, program) && namesBrowser(program);
}

// Without a portable browser the driver finds the system's Chromium, which answers to this name.
BrowserVersionQuery browserVersionQuery(const std::optional<std::filesystem::path>& browser) {
    return {browser.value_or("chromium"), {"--version"}, std::nullopt};
}

// Distributions ship Chromium with a driver built for it (Debian: chromium-driver).
DriverPlatform driverPlatform() {
    std::optional<std::filesystem::path> packaged;
    std::error_code ignored;
    if (std::filesystem::exists(PACKAGED_DRIVER, ignored)) packaged = PACKAGED_DRIVER;
    return {"/chromedriver_linux64.zip", "chromedriver-linux64/chromedriver", "linux64", driverExecutableName(),
            packaged};
}

#endif

namespace {
bool stcBrowserHidden = false;
}  // namespace

void hideBrowserWindows() { stcBrowserHidden = true; }

std::optional<std::filesystem::path> portableBrowser() {
    if (!std::filesystem::is_directory(workPath(BROWSER_FOLDER))) return std::nullopt;
    // Made absolute so that it still names the same file from another working directory.
    return std::filesystem::absolute(workPath(BROWSER_FOLDER, browserExecutableName()));
}

std::vector<std::string> automationArguments(const std::filesystem::path& profileFolder) {
    // A copy, since the shared static list must not collect the arguments of each call.
    std::vector<std::string> arguments = quietArguments();
    arguments.push_back("--user-data-dir=" + fromPath(profileFolder));
#ifndef _WIN32
    if (::geteuid() == 0) arguments.push_back("--no-sandbox");
#endif
    if (stcBrowserHidden || !displayUsable()) arguments.push_back("--headless=new");
    return arguments;
}

}  // namespace torineo
