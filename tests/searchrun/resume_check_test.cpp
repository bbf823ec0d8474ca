/*
 * Checks how a search run left unfinished is detected from its saved records and prepared for
 * continuing. Small builders make records of finished, waiting and half-done terms, which go
 * either straight to resumePoint or through a file in a temporary folder to readExecResult and
 * checkExecInfo. The fixture clears its list after writing, so whatever a test finds there later
 * was read from disk. A scripted Ui answers the prompt and records what was shown, which lets the
 * tests also prove that no question was asked.
 */
#include "searchrun/resume_check.h"

#include <gtest/gtest.h>

#include <tuple>

#include "auction/search_address.h"
#include "searchrun/exec_result_read.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// UTF-8 byte order mark, placed before the first row of the intermediate file.
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// Packs the fields into a tuple so that whole records can be compared with EXPECT_EQ. A field left
// out here would go unchecked in the round trip test.
auto fieldsOf(const execInfo_Ty& r) {
    return std::tuple(r.getInfo, r.startYahooPage, r.endYahooPage, r.startDateTime, r.endDateTime, r.exitYahooPage,
                      r.allResultRow, r.exitYahooRow, r.exitAmazonRow, r.exitResultRow, r.subTotalResult,
                      r.advertOutputEnt, r.subTotalAdvert, r.priceOutputEnt, r.subTotalPrice);
}

// Values are given by position, so they must follow the order of the struct's members. The end
// time is what sets this record apart from one that is still open.
execInfo_Ty finished(const std::string& term) {
    return {term, 1, 2, "2024/05/06 07:08:09", "2024/05/06 07:09:00", 2, 3, 3, 3, 3, 3, 1, 1, 1, 1};
}
execInfo_Ty notStarted(const std::string& term) {
    return {term, 1, 2, std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
// Has a start time but no end time. `collected` fills two neighbouring counts and `matched` the
// next three: started("b", 1, 20, 5) is a term with 20 items collected and 5 matched.
execInfo_Ty started(const std::string& term, long long exitYahooPage, long long collected, long long matched) {
    return {term,
            1,
            2,
            "2024/05/06 07:09:01",
            std::nullopt,
            exitYahooPage,
            collected,
            collected,
            matched,
            matched,
            matched,
            0,
            0,
            0,
            0};
}

struct PointCase {
    const char* name;
    std::vector<execInfo_Ty> records;
    // Index from 0 of the term to continue with; nullopt when there is nothing to resume.
    std::optional<std::size_t> point;
};

class ResumePoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ResumePoint, IsTheFirstUnfinishedTermOfAStartedRun) {
    EXPECT_EQ(resumePoint(GetParam().records), GetParam().point);
}

// The end time closes a term, not its counts: a term with zero items but an end time is passed
// over, while one with all 3 items matched and no end time is resumed. An unstarted term counts
// only if the run itself began, so "BetweenTerms" gives 1 and "NeverStarted" nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResumePoint,
    ::testing::Values(PointCase{"NoRecords", {}, std::nullopt},
                      PointCase{"EveryTermFinished", {finished("a"), finished("b")}, std::nullopt},
                      PointCase{"NeverStarted", {notStarted("a"), notStarted("b")}, std::nullopt},
                      PointCase{"InCollection", {finished("a"), started("b", 1, 20, 0), notStarted("c")}, 1},
                      PointCase{"InMatching", {finished("a"), started("b", 2, 40, 10)}, 1},
                      PointCase{"InFirstPage", {started("a", 0, 0, 0), notStarted("b")}, 0},
                      PointCase{"BetweenTerms", {finished("a"), notStarted("b")}, 1},
                      PointCase{
                          "AfterTermWithoutItems",
                          {{"a", 1, 2, "2024/05/06 07:08:09", "2024/05/06 07:08:10", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                           started("b", 1, 20, 5)},
                          1},
                      PointCase{"OutputDoneButNotClosed", {started("a", 2, 3, 3), notStarted("b")}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ResumeCheck : public ::testing::Test {
protected:
    // The relative target lies in the temporary folder, because the members, `work` first, are
    // constructed before this body runs.
    ResumeCheck() {
        std::filesystem::copy(std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder", "defFolder");
        EXPECT_FALSE(readDefFile(session).failed);
    }

    void writeRecords(const std::vector<execInfo_Ty>& records) {
        run.stcExecInfo = records;
        ASSERT_FALSE(writeExecResult(run.stcExecInfo).failed);
        run.stcExecInfo.clear();
    }

    test::TempWorkDir work;
    Session session;
    SearchRunLists run;
    test::ScopedScriptedUi scripted;
};

TEST_F(ResumeCheck, RecordsReadBackAsWritten) {
    // The bracket, quotes and comma in the terms test the CSV quoting, and the default record
    // tests empty times.
    const std::vector<execInfo_Ty> records{finished("[ジャンク"), started("\"引用\", 付き", 1, 20, 0), execInfo_Ty{}};
    writeRecords(records);
    run.stcExecInfo = {finished("already here")};

    ASSERT_FALSE(readExecResult(run.stcExecInfo).failed);

    // Reading appends: one record was there before and three come from the file, so record i is
    // found at i + 1.
    ASSERT_EQ(run.stcExecInfo.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(fieldsOf(run.stcExecInfo[i + 1]), fieldsOf(records[i]));
}

TEST_F(ResumeCheck, CountThatIsNoIntegerFailsTheRead) {
    writeRecords({finished("a")});
    std::string bytes = test::readFileBytes(std::filesystem::u8path("resultsFolder/実行結果.csv"));
    // Changes the third 3 of five: "2,3,3,3,3,3,1" becomes "2,3,3,x,3,3,1". The last match is
    // taken, and only its first three characters are replaced.
    bytes.replace(bytes.rfind(",3,3,3,"), 3, ",x,");
    test::writeFileBytes(std::filesystem::u8path("resultsFolder/実行結果.csv"), bytes);

    EXPECT_TRUE(checkExecInfo(run, session).failed);
    EXPECT_TRUE(run.stcExecInfo.empty());
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

TEST_F(ResumeCheck, CountOutsideItsRangeIsADamagedRecordAndNothingIsDeleted) {
    struct Case {
        std::size_t column;  // from 1, as in the file
        const char* count;
    };
    // All of these are written as whole numbers, unlike the "x" above. One is too large for 64
    // bits; 4611686018427387904 is 2 to the power of 62, which fits and must still be refused.
    const std::vector<Case> cases = {
        {2, "-9223372036854775808"}, {6, "-1"}, {7, "99999999999999999999"}, {9, "4611686018427387904"}, {3, "-5"},
    };
    for (const Case& c : cases) {
        writeRecords({started("a", 1, 20, 5)});
        const auto path = std::filesystem::u8path("resultsFolder/実行結果.csv");
        std::string bytes = test::readFileBytes(path);
        // Skips the header line, then one comma per column: for column 2 of "a,1,2" it stops at
        // the 1. This works because the term contains no comma. The carriage return ends the
        // search in the last column.
        const std::size_t rowStart = bytes.find('\n') + 1;
        std::size_t fieldStart = rowStart;
        for (std::size_t i = 1; i < c.column; ++i) fieldStart = bytes.find(',', fieldStart) + 1;
        const std::size_t fieldEnd = bytes.find_first_of(",\r", fieldStart);
        bytes.replace(fieldStart, fieldEnd - fieldStart, c.count);
        test::writeFileBytes(path, bytes);
        std::filesystem::create_directories("tempFolder");
        test::writeFileBytes(std::filesystem::u8path("tempFolder/ヤフオク中間.csv"), "kept\r\n");
        // Log and shown windows are shared by all rounds, so they are emptied for each case to be
        // judged by its own messages.
        std::filesystem::remove_all("logFolder");
        scripted.ui.shown.clear();

        EXPECT_TRUE(checkExecInfo(run, session).failed) << c.count;

        EXPECT_TRUE(scripted.ui.shownOf("yesno").empty()) << c.count;
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"}) << c.count;
        // A damaged record must leave both the record file and the collected items as they were.
        EXPECT_EQ(test::readFileBytes(path), bytes) << c.count;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("tempFolder/ヤフオク中間.csv"))) << c.count;
    }
}

struct CheckCase {
    const char* name;
    std::vector<execInfo_Ty> records;  // empty: no file
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class NothingToResume : public ResumeCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NothingToResume, AsksNothingAndLeavesTheListsEmpty) {
    if (!GetParam().records.empty()) writeRecords(GetParam().records);

    const CheckExecInfoResult check = checkExecInfo(run, session);

    // A retryFlag of 1 means nothing to resume; the tests below expect 0 after "Yes" and 2 after
    // "No".
    EXPECT_EQ(std::tuple(check.failed, check.retryFlag, check.startRowPos), std::tuple(false, 1, 0u));
    EXPECT_TRUE(scripted.ui.shown.empty());
    EXPECT_TRUE(run.stcGetInfo.empty());
    EXPECT_TRUE(run.stcExecInfo.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingToResume,
                         ::testing::Values(CheckCase{"NoFile", {}},
                                           CheckCase{"EveryTermFinished", {finished("a"), finished("b")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The run stopped in its second term, with both pages collected and neither of the 2 items
// matched. The intermediate file holds those two items, so the resume point is index 1.
class InterruptedRun : public ResumeCheck {
protected:
    InterruptedRun() {
        writeRecords({finished("seller_a"), started("ポケモン", 2, 2, 0), notStarted("seller_c")});
        std::filesystem::create_directories("tempFolder");
        test::writeFileBytes(std::filesystem::u8path("tempFolder/ヤフオク中間.csv"),
                             std::string(BOM) +
                                 ",t1,,u1,,,,,,,,,,,,,,,,,id1,-1,,,,,,,\r\n"
                                 "16,t2,,u2,,,,,,,,,,,,,,,,,,-1,,,,,,,商品説明にブラックリスト1が存在します。\r\n");
    }
};

TEST_F(InterruptedRun, YesLoadsTheTermsRecordsAndItemsForTheResume) {
    scripted.ui.answers = {true};

    const CheckExecInfoResult check = checkExecInfo(run, session);

    EXPECT_EQ(std::tuple(check.failed, check.retryFlag, check.startRowPos), std::tuple(false, 0, 1u));
    ASSERT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    EXPECT_EQ(scripted.ui.shownOf("yesno")[0].title, "確認");
    EXPECT_EQ(scripted.ui.shownOf("yesno")[0].text, "処理が途中で終了していますが、継続して処理を実行しますか?");
    EXPECT_EQ(run.stcGetInfo, (std::vector<std::string>{"seller_a", "ポケモン", "seller_c"}));
    EXPECT_EQ(run.stcExecInfo.size(), 3u);
    ASSERT_EQ(run.stcSearchResult.size(), 2u);
    EXPECT_EQ(run.stcSearchResult[1].status, 16);
    // Only the first row has an auction ID; the second adds nothing to the table.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), std::vector<std::string>{"id1"});
    EXPECT_TRUE(check.baseUrls.stcBaseYahooKeywordUrl.has_value());
}

TEST_F(InterruptedRun, YesWithoutTheTermsItemsStartsTheTermAgain) {
    std::filesystem::remove_all("tempFolder");
    scripted.ui.answers = {true};

    const CheckExecInfoResult check = checkExecInfo(run, session);

    EXPECT_EQ(std::tuple(check.failed, check.retryFlag, check.startRowPos), std::tuple(false, 0, 1u));
    const execInfo_Ty& record = run.stcExecInfo.at(1);
    // Without the collected items the progress counts are worthless and go back to zero, so the
    // term is collected anew. The start time stays, and so does the position.
    EXPECT_EQ(std::tuple(record.exitYahooPage, record.allResultRow, record.exitYahooRow, record.exitAmazonRow),
              std::tuple(0, 0, 0, 0));
    EXPECT_EQ(record.startDateTime, "2024/05/06 07:09:01");
    EXPECT_TRUE(run.stcSearchResult.empty());
}

TEST_F(InterruptedRun, NoKeepsTheRecordsForTheCleanUp) {
    // No answer is scripted here, which the prompt takes as "No". Terms and records remain loaded,
    // but the items are not read.
    const CheckExecInfoResult check = checkExecInfo(run, session);

    EXPECT_EQ(std::tuple(check.failed, check.retryFlag), std::tuple(false, 2));
    EXPECT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    EXPECT_EQ(run.stcGetInfo.size(), 3u);
    EXPECT_EQ(run.stcExecInfo.size(), 3u);
    EXPECT_TRUE(run.stcSearchResult.empty());
}

}  // namespace
}  // namespace torineo
