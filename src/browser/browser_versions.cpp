/*
 * Finds version numbers by running a program and picking them out of its text output. For the
 * browser, a platform query supplies the program, its arguments and an optional line marker, and
 * the output passes through a line filter and a regular expression; the driver's output is split
 * into words. A program that cannot be started counts as an unknown version, while the two outer
 * functions log other exceptions and return them as a failure.
 */
#include "browser/browser_versions.h"

#include <filesystem>
#include <regex>
#include <sstream>

#include "browser/browser_platform.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/process.h"
#include "core/text_file.h"

namespace torineo {

// The answers are read as bytes: the parts looked at are ASCII, and neither
// digits nor dots occur inside a multi-byte character of the system code page.

BrowserVersionLine browserVersionLineIn(const std::string& output, const std::optional<std::string>& lineMarker) {
    static const std::regex threeNumbers("[0-9]+\\.[0-9]+\\.[0-9]+");
    for (const std::string& line : splitLines(output)) {
        if (line.empty() || (lineMarker && line.find(*lineMarker) == std::string::npos)) continue;
        std::smatch found;
        // The pattern stops after three numbers, so "Google Chrome 120.0.6099.109" gives
        // "120.0.6099".
        if (std::regex_search(line, found, threeNumbers)) return {line, found.str()};
        // The first line that qualifies settles the result; a later line with numbers is not
        // looked at.
        return {line, std::nullopt};
    }
    return {};
}

BrowserVersionLine askBrowserVersion() {
    const BrowserVersionQuery query = browserVersionQuery(portableBrowser());
    try {
        return browserVersionLineIn(runCommand(query.program, query.arguments).output, query.lineMarker);
    } catch (const ProcessStartError&) {
        return {};  // no browser to ask
    }
}

std::optional<std::string> driverVersionIn(const std::string& output) {
    std::istringstream words(output);
    std::string word;
    // "ChromeDriver 120.0.6099.109 (abc)" returns its second word, "120.0.6099.109"; empty output
    // or a single word leaves the loop without a result.
    for (int position = 1; words >> word; ++position) {
        if (position == 2) return word;
    }
    return std::nullopt;
}

VersionResult getChromeVersion() {
    try {
        return {false, askBrowserVersion().version};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, std::nullopt};
    }
}

VersionResult getChromeDriverVersion() {
    try {
        CommandOutput answer;
        try {
            answer = runCommand(workPath(DRIVER_FOLDER, driverExecutableName()), {"--version"});
        } catch (const ProcessStartError&) {
            return {false, std::nullopt};
        }
        return {false, driverVersionIn(answer.output)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, std::nullopt};
    }
}

}  // namespace torineo
