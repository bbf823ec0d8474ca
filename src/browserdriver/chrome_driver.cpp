/*
 * Fills a store of browser drivers, one folder per major version, from the maker's page, the index
 * page and the system's packaged driver, and copies a stored one over the active driver when that
 * cannot start the browser. The methods share driver_list, the catalogue in memory: read() loads
 * it from the catalogue file, cre_driver_list() rebuilds it from the folders and write() saves it.
 * Lookups go to this list and not to the disk, so a step that adds a folder has to be followed by
 * a rescan and a write.
 */
#include "browserdriver/chrome_driver.h"

#include <algorithm>
#include <tuple>

#include "browser/browser_versions.h"
#include "browser/webdriver_session.h"
#include "browserdriver/driver_download.h"
#include "browserdriver/driver_files.h"
#include "browserdriver/driver_pages.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/html.h"
#include "core/http.h"
#include "core/paths.h"
#include "core/process.h"
#include "core/safe_write.h"
#include "core/text_file.h"

namespace torineo {

namespace {

constexpr int DRIVER_ERROR_CODE = 96;
constexpr const char* STORE_FOLDER = "otherDriver";
constexpr const char* ARCHIVE_NAME = "download_webdriver.zip";
// The driver taken out of an archive, in the store until it is renamed into its version folder.
constexpr const char* EXTRACTING_SUFFIX = ".extracting";
constexpr const char* DRIVER_ERROR_MESSAGE = "Chromeドライバー更新でエラーが発生しました。";

// The default argument is evaluated where the call stands, so the location passed on is the catch
// block and not this function.
void logDriverFailure(std::source_location caughtAt = std::source_location::current()) {
    logCaughtFailure(DRIVER_ERROR_CODE, DRIVER_ERROR_MESSAGE, caughtAt);
}

// "V99" before "V100"; anything else after the version folders, by name.
bool catalogueOrder(const std::string& left, const std::string& right) {
    const bool leftVersion = isVersionFolderName(left);
    const bool rightVersion = isVersionFolderName(right);
    if (leftVersion != rightVersion) return leftVersion;
    // V120 and V121 have equal lengths and compare as text. V99 and V100 do not, and there the
    // shorter name is the lower number, so no name has to be converted and a long one cannot
    // overflow.
    if (leftVersion && left.size() != right.size()) return left.size() < right.size();
    return left < right;
}

// The index page names no driver for this platform in its stable section.
class NoDriverForPlatform : public Failure {
public:
    using Failure::Failure;
};

// An empty site stays empty instead of becoming a bare path, because rebuild() and update_driver()
// test the address for empty to skip that site.
std::string pageAddress(const std::string& site, const char* path) { return site.empty() ? "" : site + path; }

}  // namespace

// down_folder is built from driver_folder, which works because the class declares driver_folder
// first: members are initialised in declaration order, whatever the order here.
ChromeDriver::ChromeDriver(const DriverSites& sites, DriverPlatform platform, DriverFetchLimits limits)
    : download_page_URL(pageAddress(sites.download, DRIVER_DOWNLOAD_PAGE_PATH)),
      driver_URL(pageAddress(sites.index, DRIVER_INDEX_PAGE_PATH)),
      driver_folder(std::string(DRIVER_FOLDER)),
      down_folder(driver_folder / STORE_FOLDER),
      platform_(std::move(platform)),
      limits_(limits) {}

DriverStepResult ChromeDriver::cre_download_list() {
    try {
        const HtmlDocument page = HtmlDocument::parsePage(fetchDriverFile(download_page_URL, limits_.page));
        // Cleared only after the page has been fetched and parsed, so a failure there leaves the
        // previous list as it was.
        driver_down_list.clear();
        for (const HtmlElement& anchor : page.every(HtmlQuery("a"))) {
            // An anchor without an address leads nowhere; the page's other links still count.
            const std::optional<std::string> link = anchor.attribute("href");
            if (!link || link->find(platform_.archiveLink) == std::string::npos) continue;
            const std::string address = absoluteLink(*link, download_page_URL);
            const std::optional<std::string> version = versionFolderOfLink(address);
            if (!version) continue;
            set_download_list(*version, address);
        }
        return {false};
    } catch (...) {
        logDriverFailure();
        return {true};
    }
}

// Keeps the last DOWNLOAD_LIST_SIZE entries added: after seven calls the list holds the third to
// the seventh, in the order they came. Equal versions are not merged.
void ChromeDriver::set_download_list(const std::string& version, const std::string& URL) {
    if (driver_down_list.size() >= static_cast<std::size_t>(DOWNLOAD_LIST_SIZE)) {
        driver_down_list.erase(driver_down_list.begin());
    }
    driver_down_list.push_back({version, URL});
}

DriverStepResult ChromeDriver::download_zipfile(const std::string& version, const std::string& zip_URL) {
    const std::filesystem::path archive = down_folder / ARCHIVE_NAME;
    const std::filesystem::path folder = down_folder / version;
    bool folderMade = false;
    try {
        // The version becomes a folder name below the store, so anything but "V" and digits is
        // refused before a byte is fetched or written.
        if (!isVersionFolderName(version)) raiseFailure("not a driver version: " + version);
        writeFileSafely(archive, fetchDriverFile(zip_URL, limits_.archive));
        const std::string driver = readDriverMember(archive, platform_.archiveMember);
        // The version folder appears only for a driver that is whole and checked.
        folderMade = std::filesystem::create_directories(folder);
        installDriver(driver, down_folder / (platform_.executable + EXTRACTING_SUFFIX), storedDriver(version));
        std::filesystem::remove(archive);
        return {false};
    } catch (...) {
        logDriverFailure();
        std::error_code ignored;
        std::filesystem::remove(archive, ignored);
        // Only a folder made by this call goes, so a driver stored earlier under the same version
        // survives a failed download. remove() deletes no folder that still has content, and the
        // error_code overload keeps a failed clean-up from throwing out of the handler.
        if (folderMade) std::filesystem::remove(folder, ignored);
        return {true};
    }
}

// A missing store gives an empty list and no failure. The names are gathered in a local vector, so
// driver_list keeps its old content when the scan throws.
DriverStepResult ChromeDriver::cre_driver_list() {
    try {
        std::vector<std::string> folders;
        if (std::filesystem::is_directory(down_folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(down_folder)) {
                if (entry.is_directory()) folders.push_back(fromPath(entry.path().filename()));
            }
        }
        std::sort(folders.begin(), folders.end(), catalogueOrder);
        driver_list = std::move(folders);
        return {false};
    } catch (...) {
        logDriverFailure();
        return {true};
    }
}

// A missing catalogue file is no failure and leaves driver_list as it was; an existing one
// replaces the list, with empty lines dropped.
DriverStepResult ChromeDriver::read() {
    const auto [failed, exists, text] = openReadFile(fromPath(std::filesystem::absolute(down_folder / driver_name)));
    if (failed) return {true};
    if (!exists) return {false};
    driver_list.clear();
    for (const std::string& line : splitLines(withoutByteOrderMark(text.value_or("")))) {
        if (!line.empty()) driver_list.push_back(line);
    }
    return {false};
}

DriverStepResult ChromeDriver::write() {
    try {
        writeSystemTextFile(down_folder / driver_name, driver_list);
        return {false};
    } catch (...) {
        logDriverFailure();
        return {true};
    }
}

DriverStepResult ChromeDriver::rebuild() {
    try {
        // The catalogue file doubles as the mark of a finished rebuild. It is written last, so a
        // rebuild that stops earlier is done again on the next call.
        if (std::filesystem::exists(down_folder / driver_name)) return {false};
        // The active driver and whatever the store holds stay until something replaces them.
        std::filesystem::create_directories(down_folder);
    } catch (...) {
        logDriverFailure();
        return {true};
    }
    // On a new object driver_list is still empty here, so the packaged driver is copied even when
    // its version folder exists already. A download of the same version further down replaces that
    // copy.
    if (takeInPackagedDriver().failed) return {true};
    if (!download_page_URL.empty()) {
        if (cre_download_list().failed) return {true};
        for (const DwnLst& entry : driver_down_list) {
            if (download_zipfile(entry.version, entry.down_URL).failed) return {true};
        }
    }
    if (cre_driver_list().failed) return {true};
    std::ignore = write();  // a catalogue that cannot be written makes the next start-up rebuild again
    return {false};
}

NewVersionResult ChromeDriver::get_new_version() {
    try {
        std::string body;
        // Only an HttpError from the fetch, such as a timeout, counts as unavailable here. An
        // error answer such as HTTP 404 raises a Failure instead and reaches the last handler,
        // which reports failed.
        try {
            body = fetchDriverFile(driver_URL, limits_.page);
        } catch (const HttpError&) {
            // No network, or the site is down: the store stays as it is.
            logDriverFailure();
            return {false, std::nullopt, std::nullopt, true};
        }
        const StableDriver stable = stableDriverIn(HtmlDocument::parsePage(body), platform_.indexPlatform);
        if (!stable.address) {
            throw NoDriverForPlatform("the stable section has no " + platform_.indexPlatform + " driver",
                                      std::source_location::current());
        }
        return {false, stable.version, absoluteLink(*stable.address, driver_URL), false};
    } catch (const NoDriverForPlatform&) {
        logDriverFailure();
        return {false, std::nullopt, std::nullopt, true};
    } catch (...) {
        logDriverFailure();
        return {true, std::nullopt, std::nullopt, false};
    }
}

// Loads the catalogue first, since both the packaged driver and the stable version are looked up
// in it. With V119 and V120 listed, a stable V120 ends without a download, while V121 is fetched,
// the folders are rescanned and the list is saved.
UpdateResult ChromeDriver::update_driver() {
    if (read().failed) return {true, false};
    const PackagedDriverResult packaged = takeInPackagedDriver();
    if (packaged.failed) return {true, false};
    if (packaged.added && (cre_driver_list().failed || write().failed)) return {true, false};
    if (driver_URL.empty()) return {false, false};
    const NewVersionResult stable = get_new_version();
    if (stable.failed) return {true, false};
    if (stable.unavailable) return {false, true};
    // A result that is neither failed nor unavailable has both version and address set, so they
    // may be dereferenced from here on.
    if (catalogueHolds(*stable.version)) return {false, false};
    if (download_zipfile(*stable.version, *stable.address).failed) return {true, false};
    if (cre_driver_list().failed) return {true, false};
    return {write().failed, false};
}

ChromeVersionResult ChromeDriver::get_chrome_version() {
    try {
        const BrowserVersionLine answer = askBrowserVersion();
        // The store cannot choose a driver for a browser that names its
        // version unreadably; the error log's report just leaves it out.
        if (answer.line && !answer.version) raiseFailure("no version number in: " + *answer.line);
        return {false, answer.version ? std::optional(versionFolderOf(*answer.version)) : std::nullopt};
    } catch (...) {
        logDriverFailure();
        return {true, std::nullopt};
    }
}

// Starts a session with the active driver and quits it at once; an exception from either call
// gives true. Nothing is logged here: check_driver() raises and logs its own failure when the
// second try fails too.
bool ChromeDriver::is_launch() {
    try {
        ChromeOptions options;
        options.arguments = {"start-maximized",
                             "enable-automation",
                             "--headless",
                             "--no-sandbox",
                             "--disable-infobars",
                             "--disable-extensions",
                             "--disable-dev-shm-usage",
                             "--disable-browser-side-navigation",
                             "--disable-gpu"};
        options.binary = portableBrowser();
        options.prefs = {{"profile.default_content_setting_values.notifications", 2}};
        WebDriverSession::start(std::filesystem::absolute(driver_folder / platform_.executable), options)->quit();
        return false;
    } catch (...) {
        return true;
    }
}

// Only if the active driver fails is the stored one for the installed browser's version copied
// over it and tried. Without a browser version or a matching catalogue entry the result is no
// failure, just a driver that does not start.
CheckResult ChromeDriver::check_driver() {
    if (!is_launch()) return {false, true};
    const ChromeVersionResult browser = get_chrome_version();
    if (browser.failed || read().failed) return {true, false};
    if (!browser.version || !catalogueHolds(*browser.version)) return {false, false};
    try {
        std::filesystem::create_directories(driver_folder);
        copyDriver(storedDriver(*browser.version), driver_folder / platform_.executable);
        // Raised inside the try block so that the handler below logs it. The copied driver stays
        // in place as the active one.
        if (is_launch()) raiseFailure("the stored " + *browser.version + " driver does not start the browser either");
        return {false, true};
    } catch (...) {
        logDriverFailure();
        return {true, false};
    }
}

// Runs the packaged driver to learn its version and stores a copy if the catalogue lacks that
// version. It leaves driver_list alone, so after `added` the caller has to rescan the folders.
ChromeDriver::PackagedDriverResult ChromeDriver::takeInPackagedDriver() {
    if (!platform_.packagedDriver) return {false, false};
    try {
        CommandOutput answer;
        try {
            answer = runCommand(*platform_.packagedDriver, {"--version"});
        } catch (const ProcessStartError&) {
            return {false, false};  // removed since the platform was looked at
        }
        const std::optional<std::string> full = driverVersionIn(answer.output);
        const std::optional<std::string> version = full ? versionFolderOf(*full) : std::nullopt;
        // Output without a readable version counts as nothing to take in, not as a failure.
        if (!version || catalogueHolds(*version)) return {false, false};
        const bool folderMade = std::filesystem::create_directories(down_folder / *version);
        try {
            copyDriver(*platform_.packagedDriver, storedDriver(*version));
        } catch (...) {
            std::error_code ignored;
            if (folderMade) std::filesystem::remove(down_folder / *version, ignored);
            // Rethrown so that the outer handler logs the copy's failure and reports it, after the
            // folder made for it has been cleared away.
            throw;
        }
        return {false, true};
    } catch (...) {
        logDriverFailure();
        return {true, false};
    }
}

// Compares whole names, so V12 does not match V120. The search runs from the end, where the
// sorting puts higher versions.
bool ChromeDriver::catalogueHolds(const std::string& version) const {
    return std::find(driver_list.rbegin(), driver_list.rend(), version) != driver_list.rend();
}

std::filesystem::path ChromeDriver::storedDriver(const std::string& version) const {
    return down_folder / version / platform_.executable;
}

}  // namespace torineo
