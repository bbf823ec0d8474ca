#pragma once
// The browser driver store under the working folder, kept in step with the
// installed browser at every start-up: "driver/" holds the active driver that
// every browser session uses, "driver/otherDriver/" one folder per driver
// version ("V" and the browser's major version) and the catalogue of those
// folders, "driverVersion.lst".

#include <optional>
#include <string>
#include <vector>

#include "browser/browser_platform.h"
#include "browserdriver/driver_download.h"

namespace torineo {

// One archive of the maker's download page.
struct DwnLst {
    std::string version;  // the version folder name, "V120"
    std::string down_URL;
    bool operator==(const DwnLst&) const = default;
};

// Where the driver pages are: scheme and host (and port) of each site; an
// empty address leaves that site out.
struct DriverSites {
    std::string download;  // the driver maker's site
    std::string index;     // the browser vendor's driver index site
};

struct [[nodiscard]] DriverStepResult {
    bool failed = false;
};

struct [[nodiscard]] ChromeVersionResult {
    bool failed = false;
    std::optional<std::string> version;  // "V120"; absent when the browser names none
};

struct [[nodiscard]] NewVersionResult {
    bool failed = false;
    std::optional<std::string> version;  // "V121"
    std::optional<std::string> address;  // its archive for this platform
    // The index page could not be reached, or its stable section has no
    // driver for this platform: logged, but no failure of its own.
    bool unavailable = false;
};

struct [[nodiscard]] UpdateResult {
    bool failed = false;
    bool stableUnavailable = false;  // see NewVersionResult::unavailable
};

struct [[nodiscard]] CheckResult {
    bool failed = false;
    bool driverStarts = false;  // the active driver started the browser at the end
};

inline constexpr const char* DRIVER_DOWNLOAD_PAGE_PATH = "/ChromeDriverV115orNewer.html";
inline constexpr const char* DRIVER_INDEX_PAGE_PATH = "/chrome-for-testing/";
inline constexpr int DOWNLOAD_LIST_SIZE = 5;

class ChromeDriver {
public:
    // `limits` bound every fetch of a page or an archive (shorter ones in tests).
    ChromeDriver(const DriverSites& sites, DriverPlatform platform, DriverFetchLimits limits = {});

    // The start-up steps, in this order, each only after the one before succeeded.
    [[nodiscard]] DriverStepResult rebuild();
    [[nodiscard]] UpdateResult update_driver();
    [[nodiscard]] CheckResult check_driver();

    [[nodiscard]] DriverStepResult cre_download_list();
    [[nodiscard]] DriverStepResult cre_driver_list();
    void set_download_list(const std::string& version, const std::string& URL);
    [[nodiscard]] DriverStepResult download_zipfile(const std::string& version, const std::string& zip_URL);
    [[nodiscard]] DriverStepResult read();
    [[nodiscard]] DriverStepResult write();
    [[nodiscard]] ChromeVersionResult get_chrome_version();
    [[nodiscard]] NewVersionResult get_new_version();
    // True when the active driver could not start the browser.
    [[nodiscard]] bool is_launch();

    const std::vector<DwnLst>& downloadList() const { return driver_down_list; }
    const std::vector<std::string>& catalogue() const { return driver_list; }

private:
    struct [[nodiscard]] PackagedDriverResult {
        bool failed = false;
        bool added = false;  // a version folder the catalogue does not list yet
    };
    // Copies the system's packaged driver into the store when its version is new there.
    [[nodiscard]] PackagedDriverResult takeInPackagedDriver();
    bool catalogueHolds(const std::string& version) const;
    std::filesystem::path storedDriver(const std::string& version) const;

    std::string download_page_URL;  // empty: no maker's page
    std::string driver_URL;         // empty: no index page
    std::filesystem::path driver_folder;
    std::filesystem::path down_folder;
    std::string driver_name = "driverVersion.lst";
    std::vector<DwnLst> driver_down_list;
    std::vector<std::string> driver_list;
    DriverPlatform platform_;
    DriverFetchLimits limits_;
};

}  // namespace torineo
