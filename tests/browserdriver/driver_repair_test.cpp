// The repair of the active driver, started for real: the system's Chromium
// through the driver in "driver/", and a portable browser in "browser/" that
// answers the version query with what a case needs.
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

// The permissions come last because a newly written file is not executable by default.
void writeExecutable(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    test::writeFileBytes(path, bytes);
    fs::permissions(path, fs::perms::owner_all);
}

// `work` is declared before `site`, so the temporary folder exists before the site is built and
// outlives it. The tests use relative paths throughout, and these must resolve inside that folder.
class DriverRepair : public ::testing::Test {
protected:
    DriverRepair() { platform.packagedDriver.reset(); }

    // A new object on each call; what carries over from one call to the next is what lies on disk.
    ChromeDriver driver() const { return ChromeDriver({"", site.address()}, platform); }

    test::TempWorkDir work;
    test::DriverSite site;
    DriverPlatform platform = driverPlatform();
};

// The active driver and the one older stored driver both exit at once. update_driver brings the
// installed browser's driver into the store, and check_driver must then pick that one and put it
// in place of the active driver.
TEST_F(DriverRepair, FailingDriverIsReplacedByTheStoredDriverOfTheInstalledBrowser) {
    const ChromeVersionResult installed = driver().get_chrome_version();
    ASSERT_FALSE(installed.failed);
    ASSERT_TRUE(installed.version) << "chromium is installed by scripts/setup.sh";
    // The version has the form "V120": dropping the first letter gives "120", and the older folder
    // becomes "V119".
    const std::string major = installed.version->substr(1);
    const std::string older = "V" + std::to_string(std::stoi(major) - 1);
    // This driver cannot start either, so choosing the wrong stored version would not pass
    // unnoticed.
    writeExecutable("driver/otherDriver/" + older + "/chromedriver", "#!/bin/sh\nexit 1\n");
    test::writeFileBytes("driver/otherDriver/driverVersion.lst", older + "\r\n");
    writeExecutable("driver/chromedriver", "#!/bin/sh\nexit 1\n");
    // The new stable driver, a copy of the system's own, comes from the index page.
    const std::string archive = "/dl/" + major + ".0.1.2/linux64/chromedriver-linux64.zip";
    site.setFile(archive, test::zipArchive({{platform.archiveMember, test::systemDriverBytes()}}));
    site.setIndexPage(
        test::driverIndexHtml({major + ".0.1.2", {{"chromedriver", "linux64", site.address() + archive}}}));

    ChromeDriver chr_drv = driver();
    // The update has to come before check_driver, because until then the store holds no driver for
    // the installed version.
    ASSERT_FALSE(chr_drv.update_driver().failed);
    EXPECT_EQ(chr_drv.catalogue(), (std::vector<std::string>{older, *installed.version}));
    const CheckResult repair = chr_drv.check_driver();

    EXPECT_FALSE(repair.failed);
    EXPECT_TRUE(repair.driverStarts);
    EXPECT_EQ(readFileBytes("driver/chromedriver"), test::systemDriverBytes());
    // False is the good answer here: it goes together with driverStarts being true.
    EXPECT_FALSE(chr_drv.is_launch());
    EXPECT_TRUE(test::loggedMessages().empty());
}

// The start test fails in all four cases because of the browser. "Chromium 122.0.6261.57" asks for
// V122, which the store lacks, so nothing is replaced and nothing counts as failed. An empty
// answer ends the same way, while an answer without a number is an error. "120.0.6099.109" finds
// V120, which does not start, and that is an error too.
TEST_F(DriverRepair, WithoutAStoredDriverOfTheBrowsersVersionTheDriverStays) {
    struct Case {
        const char* what;
        std::string versionAnswer;
        bool failed;
    };
    const std::vector<Case> cases = {
        {"browser 122, store up to 120", "Chromium 122.0.6261.57 built on Debian", false},
        {"browser names no version", "", false},
        {"version line without a version number", "Chromium developer build", true},
        {"stored driver of the browser's version starts nothing either", "Google Chrome 120.0.6099.109", true},
    };
    for (const Case& c : cases) {
        // A folder per case, inside the fixture's own, so store and log start empty.
        test::TempWorkDir folder;
        // The portable browser is used by the start test and asked for its version.
        writeExecutable("browser/chrome", "#!/bin/sh\necho '" + c.versionAnswer + "'\n");
        for (const char* version : {"V119", "V120"}) {
            writeExecutable(fs::path("driver/otherDriver") / version / "chromedriver", "#!/bin/sh\nexit 1\n");
        }
        test::writeFileBytes("driver/otherDriver/driverVersion.lst", "V119\r\nV120\r\n");
        // The active driver is a working one, which leaves the browser as the cause of the failed
        // start.
        writeExecutable("driver/chromedriver", test::systemDriverBytes());

        const CheckResult repair = driver().check_driver();

        EXPECT_EQ(repair.failed, c.failed) << c.what;
        EXPECT_FALSE(repair.driverStarts) << c.what;
        EXPECT_EQ(test::loggedMessages(),
                  c.failed ? std::vector<std::string>{DRIVER_ERROR} : std::vector<std::string>{})
            << c.what;
        // Here the store does hold a driver of the browser's version, so the active driver's bytes
        // are left unchecked.
        if (std::string(c.what).starts_with("stored")) continue;
        EXPECT_EQ(readFileBytes("driver/chromedriver"), test::systemDriverBytes()) << c.what;
    }
}

// Two obstacles at the place of the active driver: a file without write permission, which must
// still be replaced, and a folder, which cannot be and must be reported with its path.
TEST_F(DriverRepair, AReadOnlyFailingDriverIsReplacedAndOneThatCannotBeIsNamedInTheLog) {
    const ChromeVersionResult installed = driver().get_chrome_version();
    ASSERT_TRUE(installed.version) << "chromium is installed by scripts/setup.sh";
    struct Case {
        const char* what;
        bool replaceable;
    };
    for (const Case& c : {Case{"read-only driver", true}, Case{"a folder where the driver belongs", false}}) {
        test::TempWorkDir folder;
        // The store holds a working driver of the right version, so the outcome depends on the
        // replacement alone.
        writeExecutable(fs::path("driver/otherDriver") / *installed.version / "chromedriver",
                        test::systemDriverBytes());
        test::writeFileBytes("driver/otherDriver/driverVersion.lst", *installed.version + "\r\n");
        if (c.replaceable) {
            writeExecutable("driver/chromedriver", "#!/bin/sh\nexit 1\n");
            // An ordinary user cannot open such a file for writing, so a replacement that wrote
            // into the old file would fail here.
            fs::permissions("driver/chromedriver", fs::perms::owner_read | fs::perms::owner_exec);
        } else {
            // The folder is not empty, so neither a plain removal nor renaming a file over it
            // succeeds.
            fs::create_directories("driver/chromedriver/inside");
        }

        const CheckResult repair = driver().check_driver();

        EXPECT_EQ(repair.failed, !c.replaceable) << c.what;
        EXPECT_EQ(repair.driverStarts, c.replaceable) << c.what;
        EXPECT_EQ(test::loggedMessages(),
                  c.replaceable ? std::vector<std::string>{} : std::vector<std::string>{DRIVER_ERROR})
            << c.what;
        // No intermediate copy may stay behind, whether or not the replacement worked.
        EXPECT_FALSE(fs::exists("driver/chromedriver.new")) << c.what;
        if (c.replaceable) {
            EXPECT_EQ(readFileBytes("driver/chromedriver"), test::systemDriverBytes()) << c.what;
        } else {
            // Which file, and why.
            const std::string log = readFileBytes("logFolder/errFile.csv");
            EXPECT_NE(log.find("cannot replace driver/chromedriver: "), std::string::npos) << log;
            EXPECT_TRUE(fs::is_directory("driver/chromedriver/inside")) << c.what;
        }
    }
}

}  // namespace
}  // namespace torineo
