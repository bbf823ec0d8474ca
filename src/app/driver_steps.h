#pragma once
// The browser driver steps of the start-up: the store built when it has no
// catalogue, the newest stable driver added, and the active driver made to
// start the installed browser.

#include <functional>
#include <string>

namespace torineo {

struct [[nodiscard]] DriverStepsResult {
    bool failed = false;
};

// Told before each step what it checks, in words for the user.
using DriverStepAnnouncer = std::function<void(const std::string& line)>;

// Whether the active driver is made to start the browser: a run that never
// opens a browser (the inventory tool without a window) leaves it out.
enum class BrowserStartTest { Run, Skip };

// Runs the three steps in order, each only after the one before succeeded.
// Every failure has been logged (code 96) by the step that met it.
[[nodiscard]] DriverStepsResult maintainBrowserDriver(const DriverStepAnnouncer& announce = {},
                                                      BrowserStartTest startTest = BrowserStartTest::Run);

}  // namespace torineo
