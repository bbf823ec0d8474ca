// The driver store against the simulated driver sites with real zip archives:
// the rebuild from the maker's download page and the update from the driver
// index page.
#include <gtest/gtest.h>

#include <filesystem>

#include "browserdriver/chrome_driver.h"
#include "sites/driver_site.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;

constexpr const char* DRIVER_ERROR = "Chromeドライバー更新でエラーが発生しました。";
// A relative path, resolved at each use, so the same constant works in whichever temporary folder
// a case has made current.
const fs::path CATALOGUE = "driver/otherDriver/driverVersion.lst";

// The fixture joins a simulated site with a temporary store. `work` is declared before `site`, so
// the folder is there first and goes last. Tests that need several cases open a further
// TempWorkDir inside their loop to get an empty store and log.
class DriverStore : public ::testing::Test {
protected:
    // Without this, a rebuild could store the driver installed on the test machine; the one test
    // that wants it fills `platform` again.
    DriverStore() { platform.packagedDriver.reset(); }

    ChromeDriver driver(bool withDownloadPage = true) const {
        return ChromeDriver({withDownloadPage ? site.address() : "", site.address()}, platform);
    }
    // Behind the site's address, "V<major>" is the sixth "/"-separated field, which is where the
    // version folder of a link is looked for.
    std::string archivePath(int major) const {
        return "/files/chromedriver/V" + std::to_string(major) + "/chromedriver_linux64.zip";
    }
    // The archive of a made-up driver whose executable reads "driver <major>".
    void serveArchive(int major) {
        site.setFile(archivePath(major), test::zipArchive({{"chromedriver-linux64/LICENSE.chromedriver", "license"},
                                                           {platform.archiveMember, driverBytes(major)}}));
    }
    static std::string driverBytes(int major) { return "driver " + std::to_string(major); }
    fs::path stored(int major) const { return "driver/otherDriver/V" + std::to_string(major) + "/chromedriver"; }
    // A store as an earlier start-up left it.
    void storeHolds(const std::vector<int>& majors, const std::string& catalogue) const {
        // Folders and catalogue are given separately, so it is up to the caller to keep them in
        // step.
        for (int major : majors) {
            fs::create_directories(stored(major).parent_path());
            test::writeFileBytes(stored(major), driverBytes(major));
        }
        test::writeFileBytes(CATALOGUE, catalogue);
    }
    // The file is not made executable: these tests compare its bytes and do not start it.
    void activeDriver(const std::string& bytes) const {
        fs::create_directories("driver");
        test::writeFileBytes("driver/chromedriver", bytes);
    }
    // Requests for pages are filtered out, and the order in which the archives were asked for is
    // kept.
    std::vector<std::string> archiveRequests() const {
        std::vector<std::string> archives;
        for (const std::string& path : site.requested()) {
            if (path.ends_with(".zip")) archives.push_back(path);
        }
        return archives;
    }
    // The right entry stands among others that must be passed over: another product, other
    // platforms and, ahead of it, a linux64 driver flagged false. The helper serves none of those
    // addresses, so picking one would end in a failed download. The fixed name "linux64" has to
    // match the platform the tests run on.
    void serveStable(const std::string& version, const std::string& archiveUrl) {
        site.setIndexPage(
            test::driverIndexHtml({version,
                                   {{"chrome", "linux64", site.address() + "/files/chrome-linux64.zip"},
                                    {"chromedriver", "mac-x64", site.address() + "/files/chromedriver-mac-x64.zip"},
                                    {"chromedriver", "linux64", site.address() + "/files/broken.zip", false},
                                    {"chromedriver", "linux64", archiveUrl},
                                    {"chromedriver", "win32", site.address() + "/files/chromedriver-win32.zip"}}}));
    }

    test::TempWorkDir work;
    test::DriverSite site;
    DriverPlatform platform = driverPlatform();
};

// An existing catalogue makes rebuild a no-op that does not even ask for the download page,
// although the page and a newer archive are there.
TEST_F(DriverStore, RebuildWithACatalogueChangesNothing) {
    storeHolds({119}, "V119\r\n");
    site.setDownloadPage(test::driverDownloadHtml({site.address() + archivePath(120)}));
    serveArchive(120);

    EXPECT_FALSE(driver().rebuild().failed);

    EXPECT_TRUE(site.requested().empty());
    EXPECT_EQ(readFileBytes(CATALOGUE), "V119\r\n");
    EXPECT_FALSE(fs::exists(stored(120).parent_path()));
}

// Eight links are offered, for 114 to 120 and one with an unusable folder. The unusable one drops
// out, and the last five of the other seven are 116 to 120, which are fetched in page order.
TEST_F(DriverStore, RebuildFillsTheStoreWithTheLastFiveLinksAndKeepsTheActiveDriver) {
    activeDriver("working driver");
    std::vector<std::string> links;
    for (int major = 114; major <= 120; ++major) {
        serveArchive(major);
        links.push_back(site.address() + archivePath(major));
    }
    // Links from the site's root count like whole addresses; a link whose
    // folder is no version folder cannot name a store folder.
    links[5] = archivePath(119);
    // The sixth field of this link is "..". It stands last on purpose: if it counted towards the
    // five, the list would begin at V117 instead of V116.
    links.push_back(site.address() + "/files/chromedriver/../chromedriver_linux64.zip");
    site.setDownloadPage(test::driverDownloadHtml(links));

    ChromeDriver chr_drv = driver();
    EXPECT_FALSE(chr_drv.rebuild().failed);

    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(chr_drv.downloadList().size(), 5u);
    EXPECT_EQ(chr_drv.downloadList().front(), (DwnLst{"V116", site.address() + archivePath(116)}));
    // Index 3 is 116 + 3 = 119, the link given from the site's root, now completed with the site's
    // address.
    EXPECT_EQ(chr_drv.downloadList()[3], (DwnLst{"V119", site.address() + archivePath(119)}));
    EXPECT_EQ(archiveRequests(), (std::vector<std::string>{archivePath(116), archivePath(117), archivePath(118),
                                                           archivePath(119), archivePath(120)}));
    // Besides the content, the owner's execute permission is checked, since a stored driver
    // without it could not be started once it became the active one.
    for (int major = 116; major <= 120; ++major) {
        EXPECT_EQ(readFileBytes(stored(major)), driverBytes(major));
        EXPECT_NE(fs::status(stored(major)).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(stored(115).parent_path()));
    // Neither the archive's own folder nor the downloaded zip may remain among the version
    // folders.
    EXPECT_FALSE(fs::exists("driver/otherDriver/chromedriver-linux64"));
    EXPECT_FALSE(fs::exists("driver/otherDriver/download_webdriver.zip"));
    EXPECT_EQ(readFileBytes(CATALOGUE), "V116\r\nV117\r\nV118\r\nV119\r\nV120\r\n");
    EXPECT_EQ(readFileBytes("driver/chromedriver"), "working driver");
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(DriverStore, RebuildWithoutDownloadPageStoresThePackagedDriverOnly) {
    // The constructor cleared the packaged driver; this brings it back for this test.
    platform = driverPlatform();
    ASSERT_TRUE(platform.packagedDriver) << "chromium-driver is installed by scripts/setup.sh";

    EXPECT_FALSE(driver(false).rebuild().failed);

    EXPECT_TRUE(site.requested().empty());
    // The catalogue lies in the same folder as the version folders, so files are skipped.
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator("driver/otherDriver")) {
        if (entry.is_directory()) folders.push_back(entry.path().filename());
    }
    ASSERT_EQ(folders.size(), 1u);
    // The version depends on the installed package, so the test fixes just the leading "V" and
    // then requires the catalogue to name the same folder.
    EXPECT_TRUE(folders[0].string().starts_with("V"));
    EXPECT_EQ(readFileBytes("driver/otherDriver" / folders[0] / "chromedriver"), test::systemDriverBytes());
    EXPECT_EQ(readFileBytes(CATALOGUE), folders[0].string() + "\r\n");
}

// The three cases break off at different stages: reading the page, fetching the archive, and
// finding the driver in it. That no catalogue is written matters for the next start: an existing
// one makes rebuild do nothing, so a catalogue left by a failed attempt would keep the store from
// being filled later.
TEST_F(DriverStore, RebuildThatFailsKeepsTheActiveDriverAndWritesNoCatalogue) {
    struct Case {
        const char* what;
        bool servePage;
        std::string member;  // "" serves no archive
    };
    const std::vector<Case> cases = {
        {"download page answers 404", false, "chromedriver-linux64/chromedriver"},
        {"archive answers 404", true, ""},
        {"archive without the driver", true, "chromedriver-win32/chromedriver.exe"},
    };
    for (const Case& c : cases) {
        test::TempWorkDir folder;
        // Each case has its own site instead of the fixture's, so a page or archive served for one
        // case cannot answer in the next.
        test::DriverSite pages;
        activeDriver("working driver");
        const std::string link = pages.address() + archivePath(120);
        if (c.servePage) pages.setDownloadPage(test::driverDownloadHtml({link}));
        if (!c.member.empty()) pages.setFile(archivePath(120), test::zipArchive({{c.member, "x"}}));

        ChromeDriver chr_drv({pages.address(), pages.address()}, platform);
        EXPECT_TRUE(chr_drv.rebuild().failed) << c.what;

        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{DRIVER_ERROR}) << c.what;
        EXPECT_FALSE(fs::exists(CATALOGUE)) << c.what;
        EXPECT_FALSE(fs::exists(stored(120))) << c.what;
        EXPECT_FALSE(fs::exists("driver/otherDriver/download_webdriver.zip")) << c.what;
        EXPECT_EQ(readFileBytes("driver/chromedriver"), "working driver") << c.what;
    }
}

// "120.0.6099.109" belongs to folder V120, which is there already. The archive is served all the
// same, so the missing request shows that the download was skipped and not that it failed.
TEST_F(DriverStore, StableVersionAlreadyStoredIsNotDownloaded) {
    storeHolds({119, 120}, "V119\r\nV120\r\n");
    serveArchive(120);
    serveStable("120.0.6099.109", site.address() + archivePath(120));

    const UpdateResult update = driver().update_driver();

    EXPECT_FALSE(update.failed);
    EXPECT_FALSE(update.stableUnavailable);
    EXPECT_TRUE(archiveRequests().empty());
    EXPECT_EQ(readFileBytes(CATALOGUE), "V119\r\nV120\r\n");
}

// Version 121.0.6167.85 becomes folder V121, and the stored versions stay. The catalogue on disk
// and the list held by the object must agree afterwards.
TEST_F(DriverStore, NewStableVersionIsStoredAndTheCatalogueRewrittenFromTheFolders) {
    storeHolds({119, 120}, "V119\r\nV120\r\n");
    serveArchive(121);
    serveStable("121.0.6167.85", site.address() + archivePath(121));

    ChromeDriver chr_drv = driver();
    const UpdateResult update = chr_drv.update_driver();

    EXPECT_FALSE(update.failed);
    EXPECT_EQ(archiveRequests(), std::vector<std::string>{archivePath(121)});
    EXPECT_EQ(readFileBytes(stored(121)), driverBytes(121));
    EXPECT_EQ(readFileBytes(CATALOGUE), "V119\r\nV120\r\nV121\r\n");
    EXPECT_EQ(chr_drv.catalogue(), (std::vector<std::string>{"V119", "V120", "V121"}));
    EXPECT_FALSE(fs::exists("driver/otherDriver/download_webdriver.zip"));
}

// The cases go wrong at the index page, at its stable section, at the address check, at the
// download or in the archive. Whatever the stage, the result is one log message, an unchanged
// catalogue and no zip left over.
TEST_F(DriverStore, UpdateFailuresAreLoggedAndLeaveTheStoreAsItWas) {
    struct Case {
        const char* what;
        std::string indexPage;  // "" answers 404
    };
    const std::string member = platform.archiveMember;
    site.setFile("/files/empty.zip", test::zipArchive({{"chromedriver-linux64/LICENSE.chromedriver", "license"}}));
    site.setFile("/files/page.zip", "<html><body>not an archive</body></html>");
    const auto stableAt = [&](const std::string& url) {
        return test::driverIndexHtml({"121.0.6167.85", {{"chromedriver", "linux64", url}}});
    };
    // The last value leaves the stable section out of the page, which is a failure; a section that
    // merely lacks this platform's driver is not, as the next test shows.
    test::DriverIndexPage withoutSection{"121.0.6167.85", {}, false};
    const std::vector<Case> cases = {
        {"index page answers 404", ""},
        {"no stable section", test::driverIndexHtml(withoutSection)},
        {"archive without the driver", stableAt(site.address() + "/files/empty.zip")},
        {"archive answers 404", stableAt(site.address() + "/files/missing.zip")},
        {"a page where the archive should be", stableAt(site.address() + "/files/page.zip")},
        {"archive over plain HTTP from another machine", stableAt("http://192.0.2.1/chromedriver-linux64.zip")},
    };
    for (const Case& c : cases) {
        test::TempWorkDir folder;
        storeHolds({120}, "V120\r\n");
        // The site is shared by all cases, so the index page has to be removed or replaced each
        // time; a page from an earlier case would otherwise answer.
        if (c.indexPage.empty()) {
            site.removeFile(DRIVER_INDEX_PAGE_PATH);
        } else {
            site.setIndexPage(c.indexPage);
        }

        const UpdateResult update = driver().update_driver();

        EXPECT_TRUE(update.failed) << c.what;
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{DRIVER_ERROR}) << c.what;
        EXPECT_EQ(readFileBytes(CATALOGUE), "V120\r\n") << c.what;
        EXPECT_FALSE(fs::exists(stored(121))) << c.what;
        EXPECT_FALSE(fs::exists("driver/otherDriver/download_webdriver.zip")) << c.what;
    }
}

// Having nothing to download is kept apart from a failure: `failed` stays false and
// `stableUnavailable` is set, but the log still gets one message.
TEST_F(DriverStore, NoDriverToBeHadIsLoggedOnceWithoutFailing) {
    struct Case {
        const char* what;
        bool siteUp;
    };
    for (const Case& c :
         {Case{"stable section without a driver for this platform", true}, Case{"index site unreachable", false}}) {
        test::TempWorkDir folder;
        storeHolds({120}, "V120\r\n");
        std::string indexSite = "http://127.0.0.1:9";  // the discard port: nobody listens there
        if (c.siteUp) {
            indexSite = site.address();
            site.setIndexPage(test::driverIndexHtml(
                {"121.0.6167.85", {{"chromedriver", "win32", site.address() + archivePath(121)}}}));
            // The archive is served although the page lists it for win32 alone, so a store that
            // ignored the platform would be caught by its request.
            serveArchive(121);
        }

        const UpdateResult update = ChromeDriver({"", indexSite}, platform).update_driver();

        EXPECT_FALSE(update.failed) << c.what;
        EXPECT_TRUE(update.stableUnavailable) << c.what;
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{DRIVER_ERROR}) << c.what;
        EXPECT_EQ(readFileBytes(CATALOGUE), "V120\r\n") << c.what;
        EXPECT_TRUE(archiveRequests().empty()) << c.what;
    }
}

}  // namespace
}  // namespace torineo
