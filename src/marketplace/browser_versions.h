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

// The first three dot-separated numbers in the first non-empty line that holds
// `lineMarker` (any non-empty line when there is none).
std::optional<std::string> browserVersionIn(const std::string& output, const std::optional<std::string>& lineMarker);
// The second blank-separated word of the driver's answer.
std::optional<std::string> driverVersionIn(const std::string& output);

}  // namespace torineo
