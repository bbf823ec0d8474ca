// Files that go into place together: nothing of a unit that was not
// committed, and a unit whose list was saved is finished at the next start,
// also when the working folder was moved in between.

#include "core/file_unit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;
using test::writeFileBytes;

class FileUnitTest : public ::testing::Test {
protected:
    FileUnitTest() {
        fs::create_directories("a");
        fs::create_directories("b");
        writeFileBytes("a/one.txt", "old one");
        writeFileBytes("b/two.txt", "old two");
    }

    static fs::path list() { return workPath("a", "unit.lst"); }

    test::TempWorkDir work;
};

TEST_F(FileUnitTest, CommitPutsEveryFileInPlaceAndLeavesNothingElse) {
    {
        FileUnit unit(list());
        unit.add(workPath("a", "one.txt"), "new one");
        unit.add(workPath("b", "two.txt"), "new two");
        unit.add(workPath("b", "three.txt"), "new three");
        unit.commit();
    }
    EXPECT_EQ(readFileBytes("a/one.txt"), "new one");
    EXPECT_EQ(readFileBytes("b/two.txt"), "new two");
    EXPECT_EQ(readFileBytes("b/three.txt"), "new three");
    EXPECT_FALSE(fs::exists("a/unit.lst"));
    EXPECT_FALSE(fs::exists("a/one.txt.saving"));
    EXPECT_FALSE(fs::exists("b/three.txt.saving"));
}

TEST_F(FileUnitTest, AUnitNotCommittedLeavesTheOldFilesAndNoTemporaryFile) {
    {
        FileUnit unit(list());
        unit.add(workPath("a", "one.txt"), "new one");
        unit.add(workPath("b", "three.txt"), "new three");
    }
    EXPECT_EQ(readFileBytes("a/one.txt"), "old one");
    EXPECT_FALSE(fs::exists("b/three.txt"));
    EXPECT_FALSE(fs::exists("a/one.txt.saving"));
    EXPECT_FALSE(fs::exists("b/three.txt.saving"));
    finishFileUnit(list());  // no list: nothing to do
    EXPECT_EQ(readFileBytes("a/one.txt"), "old one");
}

// A kill between two renames, then the folder moved: the next start renames
// the rest, taking the list's names from the folder it now runs in.
TEST_F(FileUnitTest, AListedUnitCutShortIsFinishedAtTheNextStart) {
    writeFileBytes("a/unit.lst", "a/one.txt\nb/two.txt\n");
    writeFileBytes("a/one.txt", "new one");  // renamed before the kill
    writeFileBytes("b/two.txt.saving", "new two");
    const fs::path moved = work.path() / "moved";
    fs::create_directory(moved);
    fs::rename(work.path() / "a", moved / "a");
    fs::rename(work.path() / "b", moved / "b");
    fs::current_path(moved);

    finishFileUnit(list());
    EXPECT_EQ(readFileBytes("a/one.txt"), "new one");
    EXPECT_EQ(readFileBytes("b/two.txt"), "new two");
    EXPECT_FALSE(fs::exists("b/two.txt.saving"));
    EXPECT_FALSE(fs::exists("a/unit.lst"));
    fs::current_path(work.path());
}

}  // namespace
}  // namespace torineo
