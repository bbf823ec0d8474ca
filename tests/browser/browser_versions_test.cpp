/*
 * Checks how the versions of browser and driver are found, first on sample outputs and then by
 * running programs. The parsers pick a line or word from the text a program prints; the two
 * getters start the program and hand its output to them. Shell scripts in a temporary work folder
 * stand in for browser and driver, and one test asks the browser installed on the machine.
 */
#include "browser/browser_versions.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// The callers pass relative paths, so a TempWorkDir has to be alive first. The owner's permissions
// include execution, without which the script could not be started.
void writeScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    test::writeFileBytes(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// With a marker, the first line containing it is taken; without one, the first line that is not
// empty. The line keeps its blanks but loses its line ending, and 119.0.6045.200 is cut to
// 119.0.6045. The chosen line is final: if it has no numbers, the version is empty even when a
// later line holds 1.2.3.
TEST(BrowserVersionLineIn, TakesThreeNumbersFromTheFirstLineThatNamesTheVersion) {
    struct Case {
        std::string output;
        std::optional<std::string> marker;
        std::optional<std::string> line;
        std::optional<std::string> version;
    };
    const std::vector<Case> cases = {
        {"\r\nHKEY_CURRENT_USER\\Software\\Google\\Chrome\\BLBeacon\r\n    version    REG_SZ    119.0.6045.200\r\n\r\n",
         "version", "    version    REG_SZ    119.0.6045.200", "119.0.6045"},
        {"Chromium 156.0.8078.149 built on Debian GNU/Linux 12 (bookworm)\n", std::nullopt,
         "Chromium 156.0.8078.149 built on Debian GNU/Linux 12 (bookworm)", "156.0.8078"},
        {"\n\nGoogle Chrome 120.0.6099.130 \n", std::nullopt, "Google Chrome 120.0.6099.130 ", "120.0.6099"},
        {"エラー: 指定されたレジストリ キーまたは値が見つかりませんでした。\r\n", "version", std::nullopt,
         std::nullopt},
        // A line that names the version without numbers: the store fails on it, the error log leaves it out.
        {"    version    REG_SZ    \r\n    version    REG_SZ    1.2.3\r\n", "version", "    version    REG_SZ    ",
         std::nullopt},
        {"Chromium (no version)\n156.0.8078.149\n", std::nullopt, "Chromium (no version)", std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const BrowserVersionLine found = browserVersionLineIn(c.output, c.marker);
        EXPECT_EQ(found.line, c.line) << c.output;
        EXPECT_EQ(found.version, c.version) << c.output;
    }
}

// All four numbers are kept here, unlike the browser's version, and a missing second word gives no
// version.
TEST(DriverVersionIn, TakesTheSecondWord) {
    EXPECT_EQ(driverVersionIn("ChromeDriver 120.0.6099.109 (3419140ab665596f21b385ce136419fde0924272-refs/"
                              "branch-heads/6099@{#1483})\n"),
              "120.0.6099.109");
    EXPECT_EQ(driverVersionIn("ChromeDriver\n"), std::nullopt);
    EXPECT_EQ(driverVersionIn(""), std::nullopt);
}

TEST(BrowserVersions, AskThePortableBrowserAndTheActiveDriver) {
    test::TempWorkDir work;
    // Prints only when the first argument is --version, so a query with another argument would
    // find no version.
    writeScript("browser/chrome", "[ \"$1\" = --version ] && echo 'Chromium 121.0.6167.85 built on Debian'\n");
    writeScript("driver/chromedriver", "[ \"$1\" = --version ] && echo 'ChromeDriver 121.0.6167.85 (abc)'\n");

    const VersionResult browser = getChromeVersion();
    const VersionResult driver = getChromeDriverVersion();

    EXPECT_FALSE(browser.failed);
    EXPECT_EQ(browser.version, "121.0.6167");
    EXPECT_FALSE(driver.failed);
    EXPECT_EQ(driver.version, "121.0.6167.85");
}

// The folder alone makes the portable browser the one to ask. Without chrome in it the answer is
// empty, and the installed browser is not tried instead. Nothing counts as failed or gets logged.
TEST(BrowserVersions, ExecutablesThatCannotRunGiveNoVersionAndNoFailure) {
    test::TempWorkDir work;
    fs::create_directories("browser");  // without chrome in it
    EXPECT_EQ(getChromeVersion().failed, false);
    EXPECT_EQ(getChromeVersion().version, std::nullopt);
    EXPECT_EQ(getChromeDriverVersion().failed, false);
    EXPECT_EQ(getChromeDriverVersion().version, std::nullopt);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST(BrowserVersions, WithoutPortableBrowserTheInstalledOneIsAsked) {
    test::TempWorkDir work;
    const VersionResult browser = getChromeVersion();
    EXPECT_FALSE(browser.failed);
    ASSERT_TRUE(browser.version);
    // The installed version differs between machines, so only its form is checked: exactly three
    // numbers.
    EXPECT_TRUE(std::regex_match(*browser.version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << *browser.version;
}

}  // namespace
}  // namespace torineo
