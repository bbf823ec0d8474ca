/*
 * Checks that opening a folder runs xdg-open, found through PATH, with the folder as one literal
 * argument. ScopedPath points PATH at a temporary bin folder holding a recording script, or at an
 * empty folder so that the start fails. The program is started without waiting for it to finish,
 * so the first test polls for the script's record.
 */
#include "core/open_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/work_dir.h"

namespace torineo {
namespace {

// Sets PATH for the life of the object.
class ScopedPath {
public:
    // The old value is copied into a string before setenv, because setenv may invalidate the
    // pointer getenv returned.
    explicit ScopedPath(const std::string& value) : previous_(std::getenv("PATH")) {
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", previous_.c_str(), 1); }

private:
    std::string previous_;
};

TEST(OpenFolder, StartsTheFileManagerWithThePathAsItsOnlyArgument) {
    test::TempWorkDir work;
    // A stand-in file manager that records its arguments, one per line.
    std::filesystem::create_directories("bin");
    // The script writes to opened.tmp and then renames it, so the polling loop below never finds a
    // half-written "opened".
    test::writeFileBytes("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                             (work.path() / "opened.tmp").string() + "\"\nmv \"" +
                                             (work.path() / "opened.tmp").string() + "\" \"" +
                                             (work.path() / "opened").string() + "\"\n");
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    // The system folders stay on PATH because the script itself needs mv.
    ScopedPath path((work.path() / "bin").string() + ":/usr/bin:/bin");

    EXPECT_FALSE(open_folder("/work dir/resultsFolder/; rm -rf x").failed);
    // Waits at most 200 * 50 ms = 10 seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists("opened"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A single line proves one argument: splitting at the space would give two lines, and a shell
    // would have cut the text at the semicolon.
    EXPECT_EQ(test::readFileBytes("opened"), "/work dir/resultsFolder/; rm -rf x\n");
}

TEST(OpenFolder, MissingFileManagerIsLoggedAsFailure) {
    test::TempWorkDir work;
    std::filesystem::create_directories("empty");
    ScopedPath path((work.path() / "empty").string());
    EXPECT_TRUE(open_folder("/tmp").failed);
    EXPECT_NE(test::readFileBytes("logFolder/errFile.csv").find(",その他のエラー\r\n"), std::string::npos);
}

}  // namespace
}  // namespace torineo
