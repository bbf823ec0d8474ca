/*
 * Runs the result viewer on small result files and checks the rows it shows, the log and the file
 * itself. Each test writes the CSV, scripts the user's steps and answers where it needs them, and
 * calls resultInventFram, which returns once the viewer has closed.
 */
#include "inventory/invent_result_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/viewer_files.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::loggedMessages;
using Rows = std::vector<std::vector<std::string>>;

const fs::path RESULT = fs::u8path("resultsFolder/在庫管理結果.csv");
const std::string HEADINGS = "status,出品者SKU,ASIN,価格,数量,発送までの日数,結果,備考\r\n";

class InventResultViewer : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(InventResultViewer, ShowsTheFirstEightFieldsOfEveryLineBelowTheHeadings) {
    // A quoted price holding a comma, a line of more fields, an empty line at the end.
    test::writeBytesInFolder(RESULT, HEADINGS + "11,ANY_x1,B001,\"1,500\",0,,Delete,オークション終了\r\n" +
                                         "13,ANY_x2,B002,900,1,3,,,more\r\n\r\n");

    resultInventFram();

    // The quoted price keeps its comma as one field. The second line has nine fields, so "more" is
    // dropped while the two empty ones before it stay.
    EXPECT_EQ(scripted.ui.viewerRows, (Rows{{"11", "ANY_x1", "B001", "1,500", "0", "", "Delete", "オークション終了"},
                                            {"13", "ANY_x2", "B002", "900", "1", "3", "", ""}}));
    EXPECT_EQ(scripted.ui.shownOf("inventviewer").size(), 1u);
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(InventResultViewer, ALineOfTooFewFieldsShowsNothingAndIsLogged) {
    test::writeBytesInFolder(RESULT, HEADINGS + "11,ANY_x1,B001,900,0,,Delete,\r\n13,ANY_x2,B002\r\n");

    resultInventFram();

    // The first line is complete, but one short line is enough to keep the viewer from opening at
    // all.
    EXPECT_TRUE(scripted.ui.shownOf("inventviewer").empty());
    EXPECT_EQ(loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

TEST_F(InventResultViewer, DeleteRemovesTheFileOnlyWhenConfirmed) {
    test::writeBytesInFolder(RESULT, HEADINGS);
    scripted.ui.viewerSteps = {InventResultViewerCommand::Delete, InventResultViewerCommand::Delete};
    // One answer per Delete. The refusal leaves the viewer open, so the second step can ask again;
    // the consent removes the file and closes the viewer.
    scripted.ui.answers = {false, true};

    resultInventFram();

    EXPECT_TRUE(scripted.ui.viewerRows.empty());
    EXPECT_EQ(scripted.ui.shownOf("okcancel").size(), 2u);
    EXPECT_FALSE(fs::exists(RESULT));
    EXPECT_EQ(scripted.ui.shownOf("inventviewer-closed").size(), 1u);
}

}  // namespace
}  // namespace torineo
