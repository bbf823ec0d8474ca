/*
 * Checks that the driver service starts its driver again when it ends before giving a port, and
 * gives up after the third start. A script takes the driver's place, fails a set number of times
 * and then becomes the real driver, which must answer a status request.
 */
#include "browser/webdriver_service.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// A driver that, like chromedriver when its port is taken, says so and ends
// for its first `failures` starts, and is the real driver after that.
fs::path unluckyDriver(const fs::path& folder, int failures) {
    const fs::path script = folder / "chromedriver";
    // Each start raises the number in "starts" before anything else, a missing file counting as 0.
    // With two failures, starts 1 and 2 exit and the third goes on. The exec keeps the process id,
    // so whoever stops the script stops the real driver.
    test::writeFileBytes(script,
                         "#!/bin/sh\n"
                         "count=\"" +
                             (folder / "starts").string() +
                             "\"\n"
                             "n=$(( $(cat \"$count\" 2>/dev/null || echo 0) + 1 ))\n"
                             "echo $n > \"$count\"\n"
                             "if [ $n -le " +
                             std::to_string(failures) +
                             " ]; then\n"
                             "  echo 'IPv4 port not available. Exiting...'\n"
                             "  exit 1\n"
                             "fi\n"
                             "exec /usr/bin/chromedriver \"$@\"\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

TEST(DriverService, DriverEndingBeforeItsPortIsStartedAgainUpToThreeTimes) {
    struct Case {
        int failures;
        bool ready;
        int starts;
    };
    for (const Case& each : {Case{0, true, 1}, Case{2, true, 3}, Case{3, false, 3}}) {
        test::TempWorkDir work;
        const fs::path driver = unluckyDriver(work.path(), each.failures);
        // Either path checks the expectation, so both an unexpected success and an unexpected
        // failure are caught. The final error has to carry the driver's own message.
        try {
            DriverService service(driver);
            EXPECT_TRUE(each.ready) << each.failures;
            EXPECT_TRUE(
                service.command("GET", "/status", std::nullopt, std::chrono::seconds(10)).value("ready", false));
        } catch (const Failure& failure) {
            EXPECT_FALSE(each.ready) << each.failures << ": " << failure.what();
            EXPECT_NE(std::string(failure.what()).find("port not available"), std::string::npos) << failure.what();
        }
        EXPECT_EQ(test::readFileBytes(work.path() / "starts"), std::to_string(each.starts) + "\n") << each.failures;
    }
}

}  // namespace
}  // namespace torineo
