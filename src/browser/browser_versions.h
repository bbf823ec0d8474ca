#pragma once
// The versions of the installed browser and of the active driver, as the
// error log reports them when a browser session cannot be started.

#include <optional>
#include <string>

namespace torineo {

struct [[nodiscard]] VersionResult {
    bool failed = false;
    std::optional<std::string> version;
};

// The installed browser's version as three numbers, e.g. "120.0.6099". On
// Windows the registry is asked; elsewhere the browser itself ("--version"),
// the portable one in "browser" when that folder exists. A query that cannot
// run or names no version gives no version and no failure.
VersionResult getChromeVersion();

// The version of "driver/chromedriver(.exe)" in full, e.g. "120.0.6099.109".
// A driver that cannot run gives no version and no failure.
VersionResult getChromeDriverVersion();

// The line of a browser's version answer that names the version: the first
// non-empty line that holds the query's marker (any non-empty line when there
// is none), and the first three dot-separated numbers in it.
struct BrowserVersionLine {
    std::optional<std::string> line;
    std::optional<std::string> version;  // absent when there is no line, or no numbers in it
};
BrowserVersionLine browserVersionLineIn(const std::string& output, const std::optional<std::string>& lineMarker);

// Asks the installed browser for its version as getChromeVersion does; a
// browser that cannot be started gives no line. Throws on other failures.
BrowserVersionLine askBrowserVersion();
// The second blank-separated word of the driver's answer.
std::optional<std::string> driverVersionIn(const std::string& output);

}  // namespace torineo
