/*
 * Checks what getFileName passes to the open-file dialog, which defaults it fills in, and what it
 * returns when a file is chosen, the dialog is cancelled or no UI is installed.
 */
#include "windows/file_dialog.h"

#include <gtest/gtest.h>

#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

class FileDialogTest : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(FileDialogTest, TitleFolderAndTheOneFilterComeFromTheCaller) {
    scripted.ui.chosenFiles = {"/data/価格改定_20240101120000.txt"};

    const auto chosen = getFileName("価格改定", "./priceFolder/", "価格改定_*.txt");

    EXPECT_EQ(chosen, "/data/価格改定_20240101120000.txt");
    const auto dialogs = scripted.ui.shownOf("openfile");
    ASSERT_EQ(dialogs.size(), 1u);
    // The caller's word 価格改定 gains ファイルの取得 to form the title, while the filter label below uses it
    // unchanged.
    EXPECT_EQ(dialogs[0].title, "価格改定ファイルの取得");
    EXPECT_EQ(dialogs[0].text, "./priceFolder/");
    ASSERT_EQ(scripted.ui.lastFileFilters.size(), 1u);
    EXPECT_EQ(scripted.ui.lastFileFilters[0].label, "価格改定");
    EXPECT_EQ(scripted.ui.lastFileFilters[0].pattern, "価格改定_*.txt");
}

TEST_F(FileDialogTest, DefaultsToTheWorkingFolderAndEveryFile) {
    // No file is queued, so the scripted dialog answers as if cancelled, yet its folder and filter
    // are still recorded.
    const auto chosen = getFileName("出品レポート");

    EXPECT_FALSE(chosen.has_value());  // the dialog was cancelled
    EXPECT_EQ(scripted.ui.shownOf("openfile").at(0).text, "./");
    EXPECT_EQ(scripted.ui.lastFileFilters.at(0).pattern, "*");
}

TEST_F(FileDialogTest, WithoutAUiTheFailureIsLoggedAndNothingIsChosen) {
    // Needs no undoing, since the fixture's destructor sets a null UI anyway.
    setUi(nullptr);

    EXPECT_FALSE(getFileName("出稿").has_value());

    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

}  // namespace
}  // namespace torineo
