#pragma once
// Browser sessions for the marketplace search, started with the driver in
// "driver" and, when the folder "browser" exists, the portable browser in it.

#include <chrono>
#include <memory>
#include <string_view>

#include "browser/webdriver_session.h"

namespace torineo {

inline constexpr std::chrono::seconds CHROME_PAGE_LOAD_TIMEOUT{10};
inline constexpr std::string_view CHROME_DRIVER_ERROR = "Chrome Driverエラー - ";
inline constexpr std::string_view CHROME_VERSION_LABEL = "Chrome Version:";
inline constexpr std::string_view DRIVER_VERSION_LABEL = " - Driver Version:";

struct [[nodiscard]] ChromeDriverResult {
    bool failed = false;
    std::unique_ptr<WebDriverSession> driver;
};

// Starts a session with its window minimised and, when `setTimeout`, a page-load
// time-out of 10 seconds. Without a "driver" folder: failure, nothing logged. A
// session that cannot be started is logged with code 91 and the versions of
// the browser and the driver.
ChromeDriverResult getChromeDriver(bool setTimeout = true);

}  // namespace torineo
