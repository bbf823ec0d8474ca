// The driver store against driver sites that misbehave: redirects, answers
// that trickle, archives that lie about their members, pages built to be
// slow. Each case shows the store, the catalogue and the log afterwards; the
// active driver still starts the browser after all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "browserdriver/chrome_driver.h"
#include "sites/driver_site.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readFileBytes;

// Error code 96 produces this text, as the error log tests show. It is expected once for each case
// that stores nothing.
constexpr const char* DRIVER_ERROR = "Chromeドライバー更新でエラーが発生しました。";
constexpr const char* STABLE = "121.0.6167.85";
const std::string ARCHIVE = "/files/chromedriver/V121/chromedriver_linux64.zip";
const std::string NEW_DRIVER = "driver 121";

// Short deadlines, so that a trickling site is cut within the test.
constexpr DriverFetchLimits TEST_LIMITS{{2s, 8 * 1024 * 1024}, {2s, 64 * 1024 * 1024}};

// Kept in the byte order that storeListing sorts into: "V120/" comes before "driverVersion.lst"
// because capitals sort before small letters. A new entry has to go in its sorted place, or the
// comparison fails.
const std::vector<std::string> STORE_BEFORE = {
    "driver/",
    "driver/chromedriver",
    "driver/otherDriver/",
    "driver/otherDriver/V120/",
    "driver/otherDriver/V120/chromedriver",
    "driver/otherDriver/driverVersion.lst",
};
// The full listing is compared, so a downloaded zip, an unpacked licence file or a half-filled
// folder left behind would show up as an extra entry.
const std::vector<std::string> STORE_WITH_NEW = {
    "driver/",
    "driver/chromedriver",
    "driver/otherDriver/",
    "driver/otherDriver/V120/",
    "driver/otherDriver/V120/chromedriver",
    "driver/otherDriver/V121/",
    "driver/otherDriver/V121/chromedriver",
    "driver/otherDriver/driverVersion.lst",
};

// Everything under "driver", folders ending in "/".
std::vector<std::string> storeListing() {
    // The iterator does not report the folder it starts from, so that one is put in by hand.
    std::vector<std::string> listing = {"driver/"};
    for (const auto& entry : fs::recursive_directory_iterator("driver")) {
        listing.push_back(entry.path().generic_string() + (entry.is_directory() ? "/" : ""));
    }
    // Directory iteration has no defined order; sorting makes the listing comparable with the
    // constants above.
    std::sort(listing.begin(), listing.end());
    return listing;
}

// An index page whose stable driver for this platform is at `address`.
std::string indexPage(const std::string& address) {
    return test::driverIndexHtml({STABLE, {{"chromedriver", driverPlatform().indexPlatform, address}}});
}

// `padding` inside 250 nested elements, before the channel table.
std::string deepIndexPage(const std::string& address, std::size_t padding) {
    // The padding sits before the table, so a reader has to get through all of it to reach the
    // driver's address. The total size decides the outcome: 4,000,000 bytes stay under the
    // 8,388,608 of TEST_LIMITS, while 9 MiB (9,437,184) goes over.
    std::string page = indexPage(address);
    std::string deep;
    for (int level = 0; level < 250; ++level) deep += "<div class=\"level\">";
    // "<b>x</b>" is 8 bytes long, hence the step of 8; a padding of 4,000,000 gives 500,000 small
    // elements.
    for (std::size_t size = 0; size < padding; size += 8) deep += "<b>x</b>";
    for (int level = 0; level < 250; ++level) deep += "</div>";
    // If the page had no "<table>", find would give npos and insert would throw, so a changed page
    // template cannot turn this into a test of an unpadded page.
    page.insert(page.find("<table>"), deep);
    return page;
}

// `failed` and `unavailable` are the flags expected in the UpdateResult. With both false the case
// expects the new driver in the store.
struct Case {
    const char* what;
    std::function<void(test::DriverSite&)> serve;
    bool failed;
    bool unavailable;
    bool secondHopAsked = false;  // "/hop/2"
};

// Members are initialised before the constructor body runs, so `platform` is already filled when
// its packaged driver is cleared. The drivers in these cases are then those the test writes or
// serves itself.
class DriverHostileSites : public ::testing::Test {
protected:
    DriverHostileSites() { platform.packagedDriver.reset(); }

    std::string archive(const std::string& driver) const {
        return test::zipArchiveOf(
            {{"chromedriver-linux64/LICENSE.chromedriver", "license"}, {platform.archiveMember, driver, true}});
    }
    // One member: the tampering helpers change the first.
    std::string driverOnly(const std::string& driver) const {
        return test::zipArchiveOf({{platform.archiveMember, driver, true}});
    }
    // The store as an earlier start-up left it, with the system's driver active.
    void storeBefore() const {
        // The active driver gets execute permission because it is really started at the end of the
        // test; the stored "driver 120" is plain text that is just compared.
        fs::create_directories("driver/otherDriver/V120");
        test::writeFileBytes("driver/otherDriver/V120/chromedriver", "driver 120");
        test::writeFileBytes("driver/otherDriver/driverVersion.lst", "V120\r\n");
        test::writeFileBytes("driver/chromedriver", test::systemDriverBytes());
        fs::permissions("driver/chromedriver", fs::perms::owner_all);
    }

    DriverPlatform platform = driverPlatform();
};

// All cases share one working folder but get a fresh store, log and site. After the update the
// flags, the whole store, the catalogue, the log, the active driver's bytes and the requests made
// are compared.
TEST_F(DriverHostileSites, EachCaseLeavesAWholeStoreAndTheActiveDriverWorking) {
    // The returned function holds its own copy of `path`, so it does not depend on the argument's
    // lifetime.
    const auto stableAt = [](const std::string& path) {
        return [path](test::DriverSite& site) { site.setIndexPage(indexPage(site.address() + path)); };
    };
    const std::vector<Case> cases = {
        {"redirects that stay on this machine",
         [&](test::DriverSite& site) {
             stableAt("/hop/1")(site);
             site.setRedirect("/hop/1", "/hop/2");
             site.setRedirect("/hop/2", site.address() + ARCHIVE);
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
         },
         false, false, true},
        {"archive redirected over plain HTTP to another machine and back",
         [&](test::DriverSite& site) {
             stableAt("/hop/1")(site);
             // An address that is not taken for this machine, although it leads
             // here: the site sees whether the hop was asked for.
             const std::string port = site.address().substr(site.address().rfind(':'));
             // `port` still begins with its colon, because rfind points at it, so it can follow
             // the closing bracket directly.
             site.setRedirect("/hop/1", "http://[::ffff:127.0.0.1]" + port + "/hop/2");
             site.setRedirect("/hop/2", site.address() + ARCHIVE);
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
         },
         true, false},
        {"index page redirected over plain HTTP to another machine",
         [&](test::DriverSite& site) {
             site.setRedirect(DRIVER_INDEX_PAGE_PATH, "http://192.0.2.1/chrome-for-testing/");
         },
         true, false},
        {"archive trickling a byte at a time",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
             // At 100 ms a byte, about 20 bytes arrive within the 2 s of TEST_LIMITS, fewer than
             // the 22 that a zip's end record alone takes. The connection never goes quiet, so a
             // limit on idle time would not end it.
             site.setTrickle(ARCHIVE, 100ms);
         },
         true, false},
        {"index page trickling a byte at a time",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             site.setTrickle(DRIVER_INDEX_PAGE_PATH, 100ms);
         },
         false, true},
        {"driver with a byte changed and its checksum kept",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // The archive holds the driver alone, because the helper changes the first member.
             site.setFile(ARCHIVE, test::withFirstMemberByteChanged(driverOnly(NEW_DRIVER)));
         },
         true, false},
        {"another member with a byte changed and its checksum kept",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // The damaged member is the licence and the driver is intact, yet the archive must be
             // refused. Checking just the member that gets stored would not be enough.
             site.setFile(ARCHIVE, test::withFirstMemberByteChanged(test::zipArchiveOf(
                                       {{"chromedriver-linux64/LICENSE.chromedriver", "license", true},
                                        {platform.archiveMember, NEW_DRIVER}})));
         },
         true, false},
        {"driver shorter than its header says",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // The driver has 10 bytes while its header announces 4096.
             site.setFile(ARCHIVE, test::withFirstMemberDeclaring(driverOnly(NEW_DRIVER), 4096));
         },
         true, false},
        {"driver longer than its header says",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // The reverse case: 5,000,000 bytes behind a header that announces 4096, so the
             // declared size cannot serve as the real one.
             site.setFile(ARCHIVE, test::withFirstMemberDeclaring(driverOnly(std::string(5'000'000, 'd')), 4096));
         },
         true, false},
        {"deep index page",
         [&](test::DriverSite& site) {
             // Below the size limit, so the page has to be read in full and its driver stored in
             // spite of the 250 nested levels.
             site.setIndexPage(deepIndexPage(site.address() + ARCHIVE, 4'000'000));
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
         },
         false, false},
        {"index page over 8 MiB",
         [&](test::DriverSite& site) {
             site.setIndexPage(deepIndexPage(site.address() + ARCHIVE, 9 * 1024 * 1024));
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
         },
         false, true},
        {"driver over 64 MiB",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // One byte more than the 64 MiB of TEST_LIMITS: 67,108,865 against 67,108,864.
             site.setFile(ARCHIVE,
                          test::zipArchiveOf({{platform.archiveMember, std::string(64 * 1024 * 1024 + 1, '\0')}}));
         },
         true, false},
        {"driver stored as a symbolic link",
         [&](test::DriverSite& site) {
             stableAt(ARCHIVE)(site);
             // The content of a link member is its target. Unpacked as a link, it would make the
             // store point at a file outside itself.
             site.setFile(ARCHIVE,
                          test::zipArchiveOf({{platform.archiveMember, "/usr/bin/chromedriver", false, true}}));
         },
         true, false},
        {"archive address relative to the index page",
         [&](test::DriverSite& site) {
             // The address has to be resolved against the index page's own path to arrive at
             // ARCHIVE.
             site.setIndexPage(indexPage("../files/chromedriver/V121/chromedriver_linux64.zip"));
             site.setFile(ARCHIVE, archive(NEW_DRIVER));
         },
         false, false},
    };
    test::TempWorkDir work;
    for (const Case& c : cases) {
        // Store and log are removed together; otherwise loggedMessages would still return the
        // messages of earlier cases.
        fs::remove_all("driver");
        fs::remove_all("logFolder");
        storeBefore();
        // A new site for each case, so redirects, delays and the list of requests do not carry
        // over.
        test::DriverSite site;
        c.serve(site);

        const UpdateResult update = ChromeDriver({"", site.address()}, platform, TEST_LIMITS).update_driver();

        EXPECT_EQ(update.failed, c.failed) << c.what;
        EXPECT_EQ(update.stableUnavailable, c.unavailable) << c.what;
        const bool stored = !c.failed && !c.unavailable;
        EXPECT_EQ(storeListing(), stored ? STORE_WITH_NEW : STORE_BEFORE) << c.what;
        EXPECT_EQ(readFileBytes("driver/otherDriver/driverVersion.lst"), stored ? "V120\r\nV121\r\n" : "V120\r\n")
            << c.what;
        if (stored) {
            EXPECT_EQ(readFileBytes("driver/otherDriver/V121/chromedriver"), NEW_DRIVER) << c.what;
        }
        // An unavailable driver is logged as well, although it does not count as a failure.
        EXPECT_EQ(test::loggedMessages(), stored ? std::vector<std::string>{} : std::vector<std::string>{DRIVER_ERROR})
            << c.what;
        EXPECT_EQ(readFileBytes("driver/chromedriver"), test::systemDriverBytes()) << c.what;
        const std::vector<std::string> asked = site.requested();
        // The result alone cannot tell a hop that was refused from one that was asked for and
        // rejected afterwards; the request count can. The first case expects 1, the others 0.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "/hop/2"), c.secondHopAsked ? 1 : 0) << c.what;
    }
    // is_launch answers false when the browser starts. This runs on the active driver left by the
    // last case, with the default limits.
    EXPECT_FALSE(ChromeDriver({"", ""}, platform).is_launch());
}

}  // namespace
}  // namespace torineo
