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

// Whether a browser window can be shown: always on Windows; elsewhere DISPLAY
// must name an X server, and for a local one its socket must exist.
bool displayUsable();

// Environment variables that name the temporary folder of a child process.
std::vector<std::string> temporaryFolderVariables();

// Arguments every browser of ours runs with, beyond those of the caller: a
// fresh profile, no background traffic of its own, no sandbox for root (which
// Chromium refuses), and no window where no display is usable.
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

long currentProcessId();
// Whether a running process is a browser or driver (its program's name holds "chrom").
bool isBrowserProcess(long processId);

}  // namespace torineo
