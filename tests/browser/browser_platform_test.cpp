/*
 * Checks the choices made before a browser is started: whether a display can be used, which
 * arguments the browser gets, and which program is asked for its version. The display setting
 * decides between a window and headless mode, unless windows have been hidden for the whole
 * process. The tests set the display for one scope at a time and start no browser.
 */
#include "browser/browser_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/scoped_display.h"

namespace torineo {
namespace {

// Compares whole arguments, so "--headless" alone would not count as "--headless=new".
bool holds(const std::vector<std::string>& arguments, const std::string& argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

// Needs a machine with no X server at number 97. The remote display counts as usable although no
// such host has to exist.
TEST(DisplayUsable, NeedsAnXServerThatIsThere) {
    struct Case {
        std::optional<std::string> display;
        bool usable;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false}, {"", false},         {":97", false}, {":97.0", false},
        {"unix:97", false},    {"nonsense", false}, {":", false},   {"remotehost:10.0", true},
    };
    for (const Case& c : cases) {
        const test::ScopedDisplay display(c.display);
        EXPECT_EQ(displayUsable(), c.usable) << c.display.value_or("(unset)");
    }
}

TEST(AutomationArguments, FreshProfileQuietBrowserAndNoWindowWithoutDisplay) {
    const test::ScopedDisplay display(":97");
    const std::vector<std::string> arguments = automationArguments("/tmp/session 1/profile");
    // The blank in the path stays as it is, without quotes, since each argument is a separate
    // string.
    EXPECT_TRUE(holds(arguments, "--user-data-dir=/tmp/session 1/profile"));
    EXPECT_TRUE(holds(arguments, "--headless=new"));
    for (const char* quiet : {"--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                              "--disable-component-update", "--disable-sync"}) {
        EXPECT_TRUE(holds(arguments, quiet)) << quiet;
    }
    // Chromium refuses to run as root with its sandbox on, so the expected answer depends on the
    // user running the test.
    EXPECT_EQ(holds(arguments, "--no-sandbox"), ::geteuid() == 0);
}

TEST(AutomationArguments, WindowWhereADisplayIsUsable) {
    const test::ScopedDisplay display("remotehost:10.0");
    EXPECT_FALSE(holds(automationArguments("/tmp/profile"), "--headless=new"));
}

TEST(AutomationArguments, NoWindowOnceWindowsAreHiddenWhateverTheDisplay) {
    // This display alone would give a window, so headless mode can come only from the hiding.
    const test::ScopedDisplay display("remotehost:10.0");
    // In a child process of its own: the setting lasts as long as the process.
    EXPECT_EXIT(
        {
            hideBrowserWindows();
            std::exit(holds(automationArguments("/tmp/profile"), "--headless=new") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(BrowserVersionQuery, AsksThePortableBrowserElseTheInstalledOne) {
    const BrowserVersionQuery portable = browserVersionQuery(std::filesystem::path("/work/browser/chrome"));
    EXPECT_EQ(portable.program, "/work/browser/chrome");
    EXPECT_EQ(portable.arguments, std::vector<std::string>{"--version"});
    EXPECT_EQ(portable.lineMarker, std::nullopt);
    // A bare name, not a path, stands for the installed browser.
    EXPECT_EQ(browserVersionQuery(std::nullopt).program, "chromium");
}

}  // namespace
}  // namespace torineo
