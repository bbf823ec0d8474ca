#pragma once
// How the browser and its driver differ between Windows and other systems.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torineo {

// "chromedriver.exe" on Windows, "chromedriver" elsewhere.
std::string driverExecutableName();
// The portable browser kept in the "browser" folder: "chrome.exe" on Windows, "chrome" elsewhere.
std::string browserExecutableName();

// The portable browser ("browser/chrome(.exe)", absolute) when the folder
// "browser" exists; absent: the driver finds the installed browser.
std::optional<std::filesystem::path> portableBrowser();

// Whether a browser window can be shown: always on Windows; elsewhere DISPLAY
// must name an X server, and for a local one its socket must exist.
bool displayUsable();

// From now on every browser of ours runs without a window, display or not
// (a run that nobody watches).
void hideBrowserWindows();

// Environment variables that name the temporary folder of a child process.
std::vector<std::string> temporaryFolderVariables();

// Arguments every browser of ours runs with, beyond those of the caller: a
// fresh profile, no background traffic of its own, no sandbox for root (which
// Chromium refuses), and no window where no display is usable or windows
// were hidden.
std::vector<std::string> automationArguments(const std::filesystem::path& profileFolder);

// The command that names the installed browser's version, and whether only
// lines holding "version" count (the registry's answer on Windows).
struct BrowserVersionQuery {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::optional<std::string> lineMarker;
};
// `browser` is the portable browser when there is one; Windows asks the registry regardless.
BrowserVersionQuery browserVersionQuery(const std::optional<std::filesystem::path>& browser);

// What the driver store needs to know about the running platform: which
// archives serve it and where the driver sits in them, and the driver that the
// system's own packages bring along with the browser, if any.
struct DriverPlatform {
    std::string archiveLink;    // the end of a download page's archive links, "/chromedriver_win32.zip"
    std::string archiveMember;  // the one member taken out of an archive, "chromedriver-win32/chromedriver.exe"
    std::string indexPlatform;  // the platform column of the driver index page, "win32"
    std::string executable;     // the driver's file name, "chromedriver.exe"
    std::optional<std::filesystem::path> packagedDriver;  // e.g. Debian's chromium-driver
};
DriverPlatform driverPlatform();

long currentProcessId();
// Whether a running process is a browser or driver (its program's name holds "chrom").
bool isBrowserProcess(long processId);

}  // namespace torineo
