/*
 * Runs the result viewers against the scripted UI: a test writes a file, calls a viewer function,
 * then checks the table, progress steps, dialogs and logged messages. The paths are relative and
 * resolve in the temporary folder that the fixture makes current. Three viewers open a file with a
 * fixed name, while the new listing or stock update viewer and the price viewer ask for one in a
 * dialog. A missing file, a cancelled dialog and a cancelled load all end without `failed`.
 */
#include "windows/result_viewers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/paths.h"
#include "core/popups.h"
#include "listing/listing_headers.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/viewer_files.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::loggedMessages;
using Rows = std::vector<std::vector<std::string>>;

// u8path takes the names as UTF-8, whatever encoding the platform uses for paths.
const fs::path SEARCH_RESULT = fs::u8path("resultsFolder/検索結果.csv");
const fs::path EXEC_RESULT = fs::u8path("resultsFolder/実行結果.csv");
const fs::path ERROR_LOG = fs::u8path("logFolder/errFile.csv");
const fs::path NEW_LISTING = fs::u8path("resultsFolder/Amazon新規_20240501093000.txt");
const fs::path STOCK_UPDATE = fs::u8path("resultsFolder/Amazon更新_20240501093000.txt");
const fs::path PRICE_RULE = fs::u8path("priceFolder/価格改定_20240501093000.txt");
// Put in front of some files to check that these bytes do not end up in the first heading.
const std::string BOM = "\xEF\xBB\xBF";

class ResultViewers : public ::testing::Test {
protected:
    void write(const fs::path& path, const std::string& bytes) {
        // The temporary folder starts empty, and opening a file for writing does not create its
        // folder.
        fs::create_directories(path.parent_path());
        test::writeFileBytes(path, bytes);
    }
    // The viewer's file is chosen in the dialog.
    void choose(const fs::path& path) { scripted.ui.chosenFiles.push_back(fromPath(work.path() / path)); }
    bool viewerShown() const { return !scripted.ui.shownOf("viewer").empty(); }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(ResultViewers, SearchResultShowsEveryFieldUnderHeadingsWithoutTheByteOrderMark) {
    // The quoted field contains a comma, so splitting at every comma would give the first row four
    // cells instead of three.
    write(SEARCH_RESULT,
          BOM + "検索キーワード,オークションID,商品名\r\n山田,x100,\"カメラ, 美品\"\r\n山田,x101,レンズ\r\n");

    EXPECT_FALSE(searchResultFram().failed);

    const test::ScriptedViewerScreen& viewer = scripted.ui.viewer;
    EXPECT_EQ(viewer.layout.caption, "検索結果ファイル");
    EXPECT_EQ(viewer.layout.headings, (std::vector<std::string>{"検索キーワード", "オークションID", "商品名"}));
    EXPECT_EQ(viewer.rows, (Rows{{"山田", "x100", "カメラ, 美品"}, {"山田", "x101", "レンズ"}}));
    EXPECT_FALSE(viewer.layout.rowNumbers);
    const auto progress = scripted.ui.shownOf("progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].title, "検索結果ファイル");
    // The 2 is the page size: two data rows, with the heading line not counted.
    EXPECT_EQ(progress[0].text, "検索結果ファイルの読み込み中/2");
    EXPECT_EQ(scripted.ui.progressSteps, (std::vector<std::string>{" - 1/2", " - 2/2"}));
}

TEST_F(ResultViewers, HeaderOnlyFileShowsAnEmptyTableUnderItsColumnNames) {
    write(SEARCH_RESULT, BOM + "検索キーワード,オークションID\r\n");

    EXPECT_FALSE(searchResultFram().failed);

    EXPECT_EQ(scripted.ui.viewer.layout.headings, (std::vector<std::string>{"検索キーワード", "オークションID"}));
    EXPECT_TRUE(scripted.ui.viewer.rows.empty());
    // There is no data row to count, but the table still opens.
    EXPECT_TRUE(scripted.ui.progressSteps.empty());
}

TEST_F(ResultViewers, MissingFilesAndCancelledDialogsShowNothingAndAreNoFailure) {
    // The lambda gives the viewer that takes an argument the same form as the others, so all five
    // run in one loop.
    const std::vector<std::function<ResultViewerResult()>> viewers = {searchResultFram, execResultFram, errorLogFram,
                                                                      [] { return advertAmazonFileFram("New"); },
                                                                      advertPriceFileFram};
    for (const auto& viewer : viewers) EXPECT_FALSE(viewer().failed);

    EXPECT_FALSE(viewerShown());
    EXPECT_TRUE(loggedMessages().empty());
    // Only the two advert viewers ask for a file. No choice is queued, so both dialogs are
    // cancelled.
    EXPECT_EQ(scripted.ui.shownOf("openfile").size(), 2u);
}

TEST_F(ResultViewers, ExecutionRecordsShowFiveColumnsWhateverTheLines) {
    // The lines have eight, six and two fields, and all come out with five: the long ones are cut,
    // the short one is filled up with empty cells.
    write(EXEC_RESULT, BOM + "a,b,c,d,e,f,g,h\r\n山田,1,3,x,y,z\r\nカメラ,2\r\n");

    EXPECT_FALSE(execResultFram().failed);

    EXPECT_EQ(scripted.ui.viewer.layout.headings, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(scripted.ui.viewer.rows, (Rows{{"山田", "1", "3", "x", "y"}, {"カメラ", "2", "", "", ""}}));
    EXPECT_TRUE(scripted.ui.shownOf("progress").empty());
}

TEST_F(ResultViewers, ErrorLogShowsTwoFixedColumnsFromTheFirstLine) {
    // This file has no heading line, so its first line is already data. That line's third field is
    // dropped, and the comma opening the second line makes an empty first cell.
    write(ERROR_LOG, "2024/05/01 09:30:00,トリネオ検索ツールV1.9.1,videzazI1.5.1\r\n,その他のエラー\r\n");

    EXPECT_FALSE(errorLogFram().failed);

    EXPECT_EQ(scripted.ui.viewer.layout.headings, (std::vector<std::string>{"発生日時", "エラー内容"}));
    EXPECT_EQ(scripted.ui.viewer.rows,
              (Rows{{"2024/05/01 09:30:00", "トリネオ検索ツールV1.9.1"}, {"", "その他のエラー"}}));
}

TEST_F(ResultViewers, NewListingsCountEveryLineAndKeepTheListedColumnsInFileOrder) {
    test::writeSystemText(NEW_LISTING, test::uploadFileText(100));
    choose(NEW_LISTING);

    EXPECT_FALSE(advertAmazonFileFram("New").failed);

    const auto dialog = scripted.ui.shownOf("openfile").at(0);
    EXPECT_EQ(dialog.title, "出稿ファイルの取得");
    // The dialog gets the absolute folder with a closing slash.
    EXPECT_EQ(dialog.text, fromPath(work.path() / "resultsFolder") + "/");
    EXPECT_EQ(scripted.ui.lastFileFilters.at(0).pattern, "Amazon新規_*.txt");
    // One step for each data line; the three header lines do not count.
    ASSERT_EQ(scripted.ui.progressSteps.size(), 100u);
    EXPECT_EQ(scripted.ui.progressSteps.front(), " - 1/100");
    EXPECT_EQ(scripted.ui.progressSteps.back(), " - 100/100");

    const test::ScriptedViewerScreen& viewer = scripted.ui.viewer;
    ASSERT_EQ(viewer.layout.headings.size(), 26u);
    EXPECT_EQ(viewer.layout.headings.front(), "商品タイプ");
    EXPECT_TRUE(viewer.layout.rowNumbers);
    ASSERT_EQ(viewer.rows.size(), 100u);
    // Each kept cell comes from the column its heading labels.
    const auto& columns = newListingColumns();
    for (std::size_t kept = 0; kept < viewer.layout.headings.size(); ++kept) {
        // Finds the heading's position in the full column list, which is also the number after "c"
        // in the generated cells. Row index 99 is the 100th row, so a heading at position 5 must
        // show r100c5.
        std::size_t column = 0;
        while (columns[column].label != viewer.layout.headings[kept]) ++column;
        EXPECT_EQ(viewer.rows[99][kept], "r100c" + std::to_string(column)) << viewer.layout.headings[kept];
    }
}

TEST_F(ResultViewers, StockUpdatesShowOnlyTheirFourColumns) {
    test::writeSystemText(STOCK_UPDATE, test::uploadFileText(2));
    choose(STOCK_UPDATE);

    // "Old" selects the Amazon更新 pattern and four columns, where "New" selects Amazon新規 and 26.
    // The generated files have the same shape, so the argument alone makes the difference.
    EXPECT_FALSE(advertAmazonFileFram("Old").failed);

    EXPECT_EQ(scripted.ui.lastFileFilters.at(0).pattern, "Amazon更新_*.txt");
    EXPECT_EQ(scripted.ui.viewer.layout.headings,
              (std::vector<std::string>{"出品者SKU", "在庫数", "アップデート・削除", "出荷作業日数"}));
    EXPECT_EQ(scripted.ui.viewer.layout.width, 950);
    EXPECT_EQ(scripted.ui.viewer.rows.size(), 2u);
}

TEST_F(ResultViewers, PriceRulesShowEveryFieldUnderTheLabelLine) {
    test::writeSystemText(PRICE_RULE, test::priceFileText(100));
    choose(PRICE_RULE);

    EXPECT_FALSE(advertPriceFileFram().failed);

    EXPECT_EQ(scripted.ui.shownOf("openfile").at(0).title, "価格改定ファイルの取得");
    EXPECT_EQ(scripted.ui.lastFileFilters.at(0).pattern, "価格改定_*.txt");
    EXPECT_EQ(scripted.ui.progressSteps.front(), " - 1/100");
    EXPECT_EQ(scripted.ui.progressSteps.back(), " - 100/100");
    EXPECT_EQ(scripted.ui.viewer.layout.headings.size(), PRICE_RULE_COLUMNS);
    // Row index 0 is the file's row 1, and no column is left out, so cell 6 is still r1c6.
    EXPECT_EQ(scripted.ui.viewer.rows.at(0).at(6), "r1c6");
}

TEST_F(ResultViewers, ConfirmedCancelEndsTheLoadWithoutATableAndADeclinedOneGoesOn) {
    test::writeSystemText(PRICE_RULE, test::priceFileText(5));
    choose(PRICE_RULE);
    // Each poll takes one entry. The first goes on, the second asks and is declined, the third
    // goes on, and the fourth asks and is confirmed, so loading stops before step 4 of 5.
    scripted.ui.cancelRequests = {false, true, false, true};
    scripted.ui.answers = {false, true};  // the first cancel is declined, the second confirmed

    EXPECT_FALSE(advertPriceFileFram().failed);

    EXPECT_EQ(scripted.ui.progressSteps, (std::vector<std::string>{" - 1/5", " - 2/5", " - 3/5"}));
    EXPECT_EQ(scripted.ui.shownOf("okcancel").at(1).text, "本当に中断してもよろしいですか?");
    EXPECT_EQ(scripted.ui.shownOf("progress-closed").size(), 1u);
    EXPECT_FALSE(viewerShown());
    // Cancelling the load must leave the file itself alone.
    EXPECT_TRUE(fs::exists(PRICE_RULE));
}

TEST_F(ResultViewers, DeleteAnsweredCancelKeepsFileAndWindowAndOkRemovesBoth) {
    write(EXEC_RESULT, "a,b,c,d,e\r\n");
    // The answers pair up with the commands: the first Delete is refused, the second confirmed.
    scripted.ui.viewerCommands = {ViewerCommand::Delete, ViewerCommand::Delete};
    scripted.ui.answers = {false, true};

    EXPECT_FALSE(execResultFram().failed);

    const auto questions = scripted.ui.shownOf("okcancel");
    // A second question can only come if the window stayed open after the refusal, because a
    // closed one hands out no more commands.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "削除確認");
    EXPECT_EQ(questions[0].text, "本当に削除してもよろしいですか?");
    EXPECT_FALSE(fs::exists(EXEC_RESULT));
    EXPECT_FALSE(scripted.ui.viewer.open);
}

TEST_F(ResultViewers, MalformedUploadFilesFailWithCode91AndShowNoTable) {
    // A data line shorter than the label line; a file without a label line.
    const std::vector<std::string> files = {test::uploadFileText(1) + "r2c0\tr2c1\r\n", "TemplateType=fptcustom\r\n"};
    // In the first file the generated row has full width and only the added row, with two fields,
    // is short, so one bad line is enough to fail the load.
    for (const std::string& text : files) {
        test::writeSystemText(NEW_LISTING, text);
        choose(NEW_LISTING);

        EXPECT_TRUE(advertAmazonFileFram("New").failed);
    }
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー", "その他のエラー"}));
    EXPECT_FALSE(viewerShown());
}

TEST_F(ResultViewers, OnlyAFailingReaderMakesTheErrorLogViewerFail) {
    write(ERROR_LOG, ",その他のエラー\r\n");
    write(SEARCH_RESULT, BOM + "a\r\nb\r\n");
    scripted.ui.failWindows = true;  // no window can be built

    // The same failure to build a window counts differently: the error log viewer still reports
    // success, the search result viewer does not.
    EXPECT_FALSE(errorLogFram().failed);
    EXPECT_TRUE(searchResultFram().failed);
    // The entry written above, then one for each viewer.
    EXPECT_EQ(loggedMessages(), std::vector<std::string>(3, "その他のエラー"));

    scripted.ui.failWindows = false;
    // Windows can be built again, so this failure comes from reading the bytes.
    write(ERROR_LOG, test::undecodableBytes());
    EXPECT_TRUE(errorLogFram().failed);
}

TEST_F(ResultViewers, DeleteConfirmationConcernsFilesOnly) {
    fs::create_directories(EXEC_RESULT);  // a folder with the file's name

    EXPECT_FALSE(popupDeleteFile(fromPath(EXEC_RESULT)));

    // The empty answers queue would give false as well, so this check is what shows that no
    // question was asked.
    EXPECT_TRUE(scripted.ui.shownOf("okcancel").empty());
    EXPECT_TRUE(fs::is_directory(EXEC_RESULT));
}

}  // namespace
}  // namespace torineo
