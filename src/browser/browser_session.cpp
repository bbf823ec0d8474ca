/*
 * Builds the browser options, starts a WebDriver session and reports a failed start as a flag
 * beside a null pointer, so the caller tests the result before using the session. When the start
 * throws, the browser and then the driver are asked for their versions to fill the log message.
 * The caller owns the returned session, and destroying it ends the browser and the driver.
 */
#include "browser/browser_session.h"

#include <filesystem>

#include "browser/browser_platform.h"
#include "browser/browser_versions.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/paths.h"

namespace torineo {

namespace {

ChromeOptions marketplaceBrowserOptions() {
    ChromeOptions options;
    options.arguments = {"--no-sandbox", "--disable-dev-shm-usage"};
    options.binary = portableBrowser();
    return options;
}

// Names the browser and driver versions, which usually explain a failed start.
std::string startFailureMessage() {
    const VersionResult browser = getChromeVersion();
    std::string message(CHROME_DRIVER_ERROR);
    if (browser.failed) return message;
    // A browser that gave no version without failing replaces the whole message with OTHER_ERROR,
    // and the driver is then not asked.
    if (!browser.version) return std::string(OTHER_ERROR);
    message += std::string(CHROME_VERSION_LABEL) + *browser.version;
    const VersionResult driver = getChromeDriverVersion();
    if (!driver.failed && driver.version) message += std::string(DRIVER_VERSION_LABEL) + *driver.version;
    return message;
}

}  // namespace

ChromeDriverResult getChromeDriver(bool setTimeout) {
    try {
        const ChromeOptions options = marketplaceBrowserOptions();
        if (!std::filesystem::is_directory(workPath(DRIVER_FOLDER))) return {true, nullptr};
        std::unique_ptr<WebDriverSession> session =
            WebDriverSession::start(workPath(DRIVER_FOLDER, driverExecutableName()), options);
        // An error answer to this step is tolerated, but an HttpError goes to the outer handler
        // and fails the start.
        try {
            session->minimize();
        } catch (const WebDriverError&) {
            // Without a window manager (or a window) there is nothing to minimise.
        }
        // Otherwise the session keeps the limit reported at its start, or 300 seconds if none was.
        if (setTimeout) session->setPageLoadTimeout(CHROME_PAGE_LOAD_TIMEOUT);
        return {false, std::move(session)};
    } catch (...) {
        logCaughtFailure(91, startFailureMessage());
        return {true, nullptr};
    }
}

}  // namespace torineo
