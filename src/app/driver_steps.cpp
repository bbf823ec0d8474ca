#include "app/driver_steps.h"

#include "browserdriver/chrome_driver.h"
#include "core/error_log.h"
#include "core/site_addresses.h"

namespace torineo {

namespace {

constexpr int DRIVER_ERROR_CODE = 96;

}  // namespace

DriverStepsResult maintainBrowserDriver() {
    DriverSites sites;
    try {
        sites = {siteAddresses().driverDownload, siteAddresses().driverIndex};
    } catch (...) {
        logCaughtFailure(DRIVER_ERROR_CODE, "");
        return {true};
    }
    ChromeDriver chr_drv(sites, driverPlatform());
    if (chr_drv.rebuild().failed) return {true};
    const UpdateResult update = chr_drv.update_driver();
    if (update.failed) return {true};
    const CheckResult check = chr_drv.check_driver();
    if (check.failed) return {true};
    // Without a newer driver to be had, start-up still goes on as long as the
    // driver in place starts the browser; the missed update is in the log.
    return {update.stableUnavailable && !check.driverStarts};
}

}  // namespace torineo
