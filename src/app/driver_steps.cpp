#include "app/driver_steps.h"

#include "browserdriver/chrome_driver.h"
#include "core/error_log.h"
#include "core/site_addresses.h"

namespace torineo {

namespace {

constexpr int DRIVER_ERROR_CODE = 96;
constexpr std::string_view REBUILD_LINE = "ブラウザドライバーの保管場所を確認しています。";
constexpr std::string_view UPDATE_LINE = "最新のブラウザドライバーを確認しています。";
constexpr std::string_view CHECK_LINE = "ブラウザドライバーでChromeが起動するか確認しています。";

}  // namespace

DriverStepsResult maintainBrowserDriver(const DriverStepAnnouncer& announce, BrowserStartTest startTest) {
    const auto tell = [&announce](std::string_view line) {
        if (announce) announce(std::string(line));
    };
    DriverSites sites;
    try {
        sites = {siteAddresses().driverDownload, siteAddresses().driverIndex};
    } catch (...) {
        logCaughtFailure(DRIVER_ERROR_CODE, "");
        return {true};
    }
    ChromeDriver chr_drv(sites, driverPlatform());
    tell(REBUILD_LINE);
    if (chr_drv.rebuild().failed) return {true};
    tell(UPDATE_LINE);
    const UpdateResult update = chr_drv.update_driver();
    if (update.failed) return {true};
    // A missed update is in the log; without a browser to start it ends nothing.
    if (startTest == BrowserStartTest::Skip) return {false};
    tell(CHECK_LINE);
    const CheckResult check = chr_drv.check_driver();
    if (check.failed) return {true};
    // Without a newer driver to be had, start-up still goes on as long as the
    // driver in place starts the browser; the missed update is in the log.
    return {update.stableUnavailable && !check.driverStarts};
}

}  // namespace torineo
