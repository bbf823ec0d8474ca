#include "runfiles/output_cutback.h"

#include <gtest/gtest.h>

#include "runfiles/temp_files.h"
#include "settings/session.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;
using test::writeFileBytes;

const fs::path RESULT_FILE = fs::u8path("resultsFolder/検索結果.csv");
const fs::path LISTING_FILE = fs::u8path("resultsFolder/Amazon新規_20240506070809.txt");
const fs::path PRICE_FILE = fs::u8path("priceFolder/価格改定_20240506070809.txt");
const fs::path AUCTION_FILE = fs::u8path("tempFolder/ヤフオク中間.csv");
constexpr std::string_view BOM = "\xEF\xBB\xBF";

const std::string RESULT_HEAD = std::string(BOM) + "status,名前\r\n";
const std::string LISTING_HEAD = "t1\r\nt2\r\nt3\r\n";

// Two terms: the first finished with 3 result rows and 2 listings, the second
// counts `result` rows and `listed` listings of its own.
std::vector<execInfo_Ty> twoTerms(long long result, long long listed) {
    return {{"first", 1, 1, "2024/05/06 07:08:09", "2024/05/06 07:10:00", 1, 3, 3, 3, 3, 3, 2, 2, 2, 2},
            {"second", 1, 1, "2024/05/06 07:10:00", std::nullopt, 1, 4, 4, result, result, 3 + result, listed,
             2 + listed, listed, 2 + listed}};
}

class OutputCutback : public ::testing::Test {
protected:
    OutputCutback() {
        fs::create_directories("resultsFolder");
        fs::create_directories("priceFolder");
    }
    test::TempWorkDir work;
    SearchRunLists run;
    test::ScopedScriptedUi scripted;
    Session session;
};

struct OnDisk {
    const char* name;
    std::string resultTail;   // past the 5 counted rows
    std::string listingTail;  // past the 3 counted rows
};

class RowsPastTheCounts : public OutputCutback, public ::testing::WithParamInterface<OnDisk> {};

// A batch written to the files but never counted (killed before the record's
// save, or cut short by a full disk) is cut off, whole or in part.
TEST_P(RowsPastTheCounts, AreCutOffBeforeTheBatchIsWrittenAgain) {
    const std::string results = RESULT_HEAD + "a,\"x\r\ny\"\r\n,b\r\n7,c\r\n,d\r\n,e\r\n";
    const std::string listings = LISTING_HEAD + "ANY_a\t\r\nANY_b\t\r\nANY_d\t\r\n";
    writeFileBytes(RESULT_FILE, results + GetParam().resultTail);
    writeFileBytes(LISTING_FILE, listings + GetParam().listingTail);
    writeFileBytes(PRICE_FILE, listings + GetParam().listingTail);
    run.stcExecInfo = twoTerms(2, 1);

    cutOutputBack(countedOutputRows({run, 1}), run.runStart());

    EXPECT_EQ(readFileBytes(RESULT_FILE), results);
    EXPECT_EQ(readFileBytes(LISTING_FILE), listings);
    EXPECT_EQ(readFileBytes(PRICE_FILE), listings);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowsPastTheCounts,
                         ::testing::Values(OnDisk{"Nothing", "", ""},
                                           OnDisk{"WholeBatch", ",f\r\n3,g\r\n", "ANY_f\t\r\n"},
                                           OnDisk{"RowCutShort", ",f\r\n3,\"g\r\nh", "ANY_f\t\r\nANY_"},
                                           OnDisk{"QuotedLineBreakCutShort", "\"x\r\n", "ANY"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch killed right after creating its files leaves them empty, or with
// part of their headers: they go, and the batch written again creates them.
TEST_F(OutputCutback, FilesWithoutTheirWholeHeaderGo) {
    writeFileBytes(RESULT_FILE, "");
    writeFileBytes(LISTING_FILE, "t1\r\nt2");
    writeFileBytes(PRICE_FILE, LISTING_HEAD);
    run.stcExecInfo = twoTerms(0, 0);
    cutOutputBack(countedOutputRows({run, 0}), run.runStart());
    EXPECT_FALSE(fs::exists(RESULT_FILE));
    EXPECT_FALSE(fs::exists(LISTING_FILE));
    EXPECT_EQ(readFileBytes(PRICE_FILE), LISTING_HEAD);
}

TEST_F(OutputCutback, FilesWithFewerRowsLoseOnlyARowCutShort) {
    writeFileBytes(RESULT_FILE, RESULT_HEAD + ",a\r\n,b");
    writeFileBytes(LISTING_FILE, LISTING_HEAD + "ANY_a");
    run.stcExecInfo = twoTerms(2, 1);
    cutOutputBack(countedOutputRows({run, 1}), run.runStart());
    EXPECT_EQ(readFileBytes(RESULT_FILE), RESULT_HEAD + ",a\r\n");
    EXPECT_EQ(readFileBytes(LISTING_FILE), LISTING_HEAD);
    EXPECT_FALSE(fs::exists(PRICE_FILE));
}

// A term whose items are lost is collected again: its result rows are written
// again whole, while its listings stay and are not written a second time.
TEST_F(OutputCutback, ATermStartedAgainKeepsItsListingsAndDropsItsResultRows) {
    const std::string firstTerm = RESULT_HEAD + ",a\r\n,b\r\n7,c\r\n";
    const std::string listings = LISTING_HEAD + "ANY_a\t\r\nANY_b\t\r\nANY_d\t\r\n";
    writeFileBytes(RESULT_FILE, firstTerm + ",d\r\n7,e\r\n");
    writeFileBytes(LISTING_FILE, listings);
    writeFileBytes(PRICE_FILE, listings);
    fs::create_directories("tempFolder");
    writeFileBytes(AUCTION_FILE, std::string(BOM));  // shorter than the record
    run.stcExecInfo = twoTerms(2, 1);

    const ReadTempInfoResult read = readTempInfo({run, 1}, session.stcAuctionIdTable, session.stcSellerInfo);

    ASSERT_FALSE(read.failed);
    EXPECT_TRUE(read.termRestarted);
    EXPECT_EQ(readFileBytes(RESULT_FILE), firstTerm);
    EXPECT_EQ(readFileBytes(LISTING_FILE), listings);
    const execInfo_Ty& record = run.stcExecInfo[1];
    EXPECT_EQ(std::tuple(record.exitResultRow, record.subTotalResult, record.advertOutputEnt, record.subTotalAdvert),
              std::tuple(0, 3, 1, 3));
}

}  // namespace
}  // namespace torineo
