// Browser sessions end without the run waiting for their clean-up, and what a
// killed program left behind is cleared at the next start.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "browser/browser_platform.h"
#include "browser/webdriver_service.h"
#include "browser/webdriver_session.h"
#include "core/process.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// The system's temporary folder points at a fresh folder of the test's own.
class OwnTempFolder : public ::testing::Test {
protected:
    OwnTempFolder() {
        const char* previous = std::getenv("TMPDIR");
        if (previous != nullptr) previous_ = previous;
        fs::create_directories(work_.path() / "tmp");
        ::setenv("TMPDIR", (work_.path() / "tmp").c_str(), 1);
    }
    ~OwnTempFolder() override {
        if (previous_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", previous_.c_str(), 1);
        }
    }
    std::vector<fs::path> tempEntries() const {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(work_.path() / "tmp")) entries.push_back(entry.path());
        return entries;
    }

    test::TempWorkDir work_;
    std::string previous_;
};

TEST_F(OwnTempFolder, SessionEndedInBackgroundLeavesNothingOnceItsTeardownIsDone) {
    ChromeOptions options;
    options.arguments = {"--headless=new"};
    std::unique_ptr<WebDriverSession> session = WebDriverSession::start("/usr/bin/chromedriver", options);
    const fs::path folder = session->temporaryFolder();
    const std::optional<long> browser = session->browserProcessId();
    ASSERT_TRUE(browser.has_value());
    ASSERT_TRUE(fs::exists(folder));

    // The end runs on the teardown's thread, which never touches the windows.
    test::ScopedScriptedUi scripted;
    std::unique_ptr<SessionTeardown> teardown = session->quitInBackground();
    ASSERT_NE(teardown, nullptr);
    EXPECT_EQ(session->quitInBackground(), nullptr);  // once only
    teardown.reset();
    EXPECT_EQ(scripted.ui.eventPumps, 0);

    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(processRunning(*browser));
    EXPECT_TRUE(tempEntries().empty());
}

TEST_F(OwnTempFolder, LeftoversOfAProgramThatEndedAreClearedAtTheNextStart) {
    long gone = 0;
    {
        ChildProcess ended("/bin/true", {});
        ended.waitForExit(std::chrono::seconds(10));
        gone = ended.id();
    }
    ChildProcess driver("/usr/bin/chromedriver", {"--port=0"});
    ASSERT_TRUE(driver.waitForLine([](const std::string& line) { return line.find("port") != std::string::npos; },
                                   std::chrono::seconds(20)));
    ChildProcess other("/bin/sleep", {"30"});
    const fs::path tmp = work_.path() / "tmp";
    const fs::path left = tmp / "torineo-browser-1";
    const fs::path live = tmp / "torineo-browser-2";
    const fs::path foreign = tmp / "someone-else";
    for (const fs::path& folder : {left, live, foreign}) fs::create_directories(folder / "profile");
    test::writeFileBytes(left / "owner", std::to_string(gone) + "\n");
    test::writeFileBytes(left / "processes", std::to_string(driver.id()) + "\n" + std::to_string(other.id()) + "\n");
    test::writeFileBytes(live / "owner", std::to_string(currentProcessId()) + "\n");
    test::writeFileBytes(foreign / "owner", std::to_string(gone) + "\n");

    removeBrowserLeftovers();

    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(live));                              // this program's own
    EXPECT_TRUE(fs::exists(foreign));                           // not one of ours
    EXPECT_TRUE(driver.waitForExit(std::chrono::seconds(10)));  // the kill lands a moment later
    EXPECT_TRUE(other.running());                               // its number is no browser's
}

}  // namespace
}  // namespace torineo
