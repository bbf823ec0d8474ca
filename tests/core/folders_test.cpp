/*
 * Runs deleteFolder on a real folder inside a temporary work folder and checks what is left on
 * disk. Files and links go together with the folder, while a dot file, a subfolder or a missing
 * folder makes the call throw. The fixture builds the folder anew for each test.
 */
#include "core/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/failure.h"
#include "core/paths.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

class DeleteFolder : public testing::Test {
protected:
    // work_ is declared before folder_, so its path already exists when folder_ is built from it.
    DeleteFolder() : folder_(work_.path() / toPath("作業フォルダ")) { fs::create_directory(folder_); }

    void writeFile(const std::string& name) const { test::writeFileBytes(folder_ / toPath(name), "x"); }

    test::TempWorkDir work_;
    fs::path folder_;
};

TEST_F(DeleteFolder, RemovesFilesAndFolder) {
    writeFile("a.csv");
    writeFile("結果.txt");
    fs::create_directory(work_.path() / "target");
    fs::create_directory_symlink(work_.path() / "target", folder_ / "link");  // the link goes, not its target
    deleteFolder(fromPath(folder_));
    EXPECT_FALSE(fs::exists(folder_));
    EXPECT_TRUE(fs::exists(work_.path() / "target"));
}

TEST_F(DeleteFolder, RemovesEmptyFolderByRelativeName) {
    deleteFolder("作業フォルダ");
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(DeleteFolder, DotFileStaysAndFolderRemovalFails) {
    writeFile(".hidden");
    writeFile("a.csv");
    // A failed call is not undone: a.csv is gone although the call throws.
    EXPECT_THROW(deleteFolder(fromPath(folder_)), fs::filesystem_error);
    EXPECT_TRUE(fs::exists(folder_ / ".hidden"));
    EXPECT_FALSE(fs::exists(folder_ / "a.csv"));
}

TEST_F(DeleteFolder, SubFolderFailsEvenWhenEmpty) {
    fs::create_directory(folder_ / "sub");
    // A subfolder gives Failure, where the dot file gives a filesystem_error.
    EXPECT_THROW(deleteFolder(fromPath(folder_)), Failure);
    EXPECT_TRUE(fs::exists(folder_ / "sub"));
}

TEST_F(DeleteFolder, MissingFolderFails) {
    EXPECT_THROW(deleteFolder(fromPath(work_.path() / "missing")), fs::filesystem_error);
}

}  // namespace
}  // namespace torineo
