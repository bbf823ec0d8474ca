// Removing the run's files, and the clean-up after a declined resume.
#include <gtest/gtest.h>

#include <set>

#include "runfiles/temp_files.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/run_files.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::itemOf;
using test::readFileBytes;
using test::writeAuctionTemp;
using test::writeFileBytes;
using test::writeSearchResult;

const std::string RECORD = "resultsFolder/実行結果.csv";
const std::string SEARCH_RESULT = "resultsFolder/検索結果.csv";
// The digits here and in PRICE_RULE are the first term's start time, 2024/05/06 07:08:09. The
// listing files are found through it, so they stay when the record has no start time.
const std::string NEW_LISTING = "resultsFolder/Amazon新規_20240506070809.txt";
const std::string PRICE_RULE = "priceFolder/価格改定_20240506070809.txt";
const std::string AUCTION_TEMP = "tempFolder/ヤフオク中間.csv";

std::filesystem::path pathOf(const std::string& name) { return std::filesystem::u8path(name); }

// Narrows the names to those that exist on the disk now. Being a set, the result compares without
// regard to the order in which the names were given.
std::set<std::string> presentOf(const std::vector<std::string>& names) {
    std::set<std::string> present;
    for (const auto& name : names) {
        if (std::filesystem::exists(pathOf(name))) present.insert(name);
    }
    return present;
}

// Lays out a run stopped in its second term: a record, search results, two listing files and a
// temp folder on the disk, with the matching lists in memory. Tests change single counts or files
// from this state, which starts with no listings counted.
class RunFiles : public ::testing::Test {
protected:
    RunFiles() {
        work.makeSettingsFolder();
        std::filesystem::create_directories("resultsFolder");
        std::filesystem::create_directories("priceFolder");
        for (const auto& name : {RECORD, SEARCH_RESULT}) writeFileBytes(pathOf(name), "x");
        // Listing files hold three header lines before their rows.
        for (const auto& name : {NEW_LISTING, PRICE_RULE}) writeFileBytes(pathOf(name), "h1\r\nh2\r\nh3\r\n");
        std::filesystem::create_directories("tempFolder");
        writeFileBytes(pathOf(AUCTION_TEMP), "");
        run.stcGetInfo = {"t1", "t2"};
        // The first term has an end time and the second has none, which marks the second as the
        // one interrupted. It had collected 4 items and matched 2 of them.
        run.stcExecInfo = {{"t1", 1, 1, "2024/05/06 07:08:09", "2024/05/06 07:10:00", 1, 2, 2, 2, 2, 2, 0, 0, 0, 0},
                           {"t2", 1, 1, "2024/05/06 07:10:01", std::nullopt, 1, 4, 4, 2, 2, 4, 0, 0, 0, 0}};
        run.stcSearchResult = {itemOf("a", std::nullopt)};
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::TempWorkDir work;
    SearchRunLists run;
    test::ScopedScriptedUi scripted;
    Session session;
};

// One call of deleteTempFile: its two flags, whether the first term has a start time, and the
// names that must still exist afterwards.
struct DeleteCase {
    const char* caller;
    bool allDelete;
    bool execDelete;
    bool started;
    std::set<std::string> left;
};

// RunFiles already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DeleteTempFile : public RunFiles, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTempFile, RemovesWhatItsCallerAsks) {
    if (!GetParam().started) run.stcExecInfo[0].startDateTime.reset();
    EXPECT_FALSE(deleteTempFile(run, GetParam().allDelete, GetParam().execDelete).failed);
    EXPECT_EQ(presentOf({RECORD, SEARCH_RESULT, NEW_LISTING, PRICE_RULE, "tempFolder"}), GetParam().left);
    EXPECT_TRUE(run.stcSearchResult.empty());
}

// The temp folder goes in each case. Either flag takes the record and the search results with it,
// while the listing files go only when allDelete is set and a start time is known, as the last two
// cases show.
INSTANTIATE_TEST_SUITE_P(
    Callers, DeleteTempFile,
    ::testing::Values(DeleteCase{"EntryOrPreparation", false, true, true, {NEW_LISTING, PRICE_RULE}},
                      DeleteCase{"EndOfTerm", false, false, true, {RECORD, SEARCH_RESULT, NEW_LISTING, PRICE_RULE}},
                      DeleteCase{"DeclineWithoutListings", true, true, true, {}},
                      DeleteCase{"AllWithoutStartTime", true, false, false, {NEW_LISTING, PRICE_RULE}}),
    [](const auto& info) { return std::string(info.param.caller); });

// The subfolder inside tempFolder makes the removal fail. The items in memory must be emptied all
// the same, and the failure must reach the log.
TEST_F(RunFiles, DeleteTempFileFailureIsLogged) {
    std::filesystem::create_directories("tempFolder/sub");
    EXPECT_TRUE(deleteTempFile(run, false, false).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
    EXPECT_TRUE(run.stcSearchResult.empty());
}

// The run took up: L1 (term 1, listed), C1 (term 2, listed in its first
// batch), C3 (term 2, dropped at matching and written), C2 (term 2, not yet
// matched). B0 was in the table before the run, so its item got status 19.
class DeclinedRun : public RunFiles {
protected:
    DeclinedRun() {
        // The table stands as it would at the kill: P1 appears in no file of the run, so no
        // clean-up may release it.
        for (const char* id : {"B0", "P1", "L1", "C1", "C2", "C3"}) session.stcAuctionIdTable.add(id);
        writeAuctionTemp(
            {itemOf("C1", std::nullopt), itemOf("B0", 19), itemOf("C3", std::nullopt), itemOf("C2", std::nullopt)});
    }

    std::vector<std::string> tableFile() const { return lines(readFileBytes("defFolder/オークションID.txt")); }

    // Splits at each CR LF. Text after the last one is dropped, so an entry saved without its line
    // end would show up as missing.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            result.push_back(text.substr(start, end - start));
        return result;
    }
};

TEST_F(DeclinedRun, WithListingsKeepsThemAndTheirAuctions) {
    writeSearchResult(
        {itemOf("L1", std::nullopt), itemOf("D1", 7), itemOf("C1", std::nullopt), itemOf("B0", 19), itemOf("C3", 7)});
    // A nonzero listing count makes initTempInfo keep the listing files and announce the output;
    // the fixture leaves both counts at 0.
    run.stcExecInfo[0].advertOutputEnt = 1;
    run.stcExecInfo[1].advertOutputEnt = 1;

    const InitTempInfoResult cleanUp = initTempInfo(run, session.stcAuctionIdTable);

    ASSERT_FALSE(cleanUp.failed);
    EXPECT_TRUE(cleanUp.openResultsFolder);
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("message")[0].text, "処理を中断して、ここまでの結果を出力します。");
    EXPECT_EQ(presentOf({RECORD, SEARCH_RESULT, NEW_LISTING, PRICE_RULE, "tempFolder"}),
              (std::set<std::string>{NEW_LISTING, PRICE_RULE}));
    // L1 and C1 stay because they are result rows without a status, that is, listed. C3 has status
    // 7 there and C2 has no result row, so both are released. B0 has status 19 and was held before
    // the run, so it stays too.
    const std::vector<std::string> expected{"B0", "P1", "L1", "C1"};
    EXPECT_EQ(session.stcAuctionIdTable.entries(), expected);
    EXPECT_EQ(tableFile(), expected);
    EXPECT_TRUE(run.stcGetInfo.empty());
    EXPECT_TRUE(run.stcExecInfo.empty());
    EXPECT_TRUE(run.stcSearchResult.empty());
}

TEST_F(DeclinedRun, WithoutListingsRemovesEverythingAndReleasesTheCandidates) {
    // L1 is left out because a run that counted no listing cannot have listed it.
    session.stcAuctionIdTable.clear();
    for (const char* id : {"B0", "P1", "C1", "C2", "C3"}) session.stcAuctionIdTable.add(id);
    // Not counted, a listed row that reached the files at the moment of the
    // kill leaves with its listing file.
    writeSearchResult({itemOf("C1", std::nullopt)});

    const InitTempInfoResult cleanUp = initTempInfo(run, session.stcAuctionIdTable);

    ASSERT_FALSE(cleanUp.failed);
    EXPECT_FALSE(cleanUp.openResultsFolder);
    EXPECT_TRUE(scripted.ui.shown.empty());
    EXPECT_TRUE(presentOf({RECORD, SEARCH_RESULT, NEW_LISTING, PRICE_RULE, "tempFolder"}).empty());
    EXPECT_EQ(tableFile(), (std::vector<std::string>{"B0", "P1"}));
}

TEST_F(DeclinedRun, TableThatCannotBeSavedFailsBeforeAnyFileGoes) {
    // Without defFolder the table cannot be written. The table must be saved before the files are
    // removed, so that a failure leaves the record and the temp folder for another attempt.
    std::filesystem::remove_all("defFolder");
    const InitTempInfoResult cleanUp = initTempInfo(run, session.stcAuctionIdTable);
    EXPECT_TRUE(cleanUp.failed);
    EXPECT_EQ(presentOf({RECORD, "tempFolder"}).size(), 2u);
    EXPECT_FALSE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
