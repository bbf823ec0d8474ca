/*
 * Tests how a term's progress is saved to the temp files and loaded again after an interruption.
 * writeTempYahooInfo appends collected items to the auction file, writeTempAmazonInfo appends
 * match results to the marketplace file in batches, and both advance the counts in the term's
 * record. readTempInfo trusts those counts: it cuts off rows beyond them, starts the term again
 * when the auction file has fewer, and fails on content it cannot use. Loading also refills the
 * auction ID table and the seller list, which the tests share through the session.
 */
#include "runfiles/temp_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::readFileBytes;
using test::writeFileBytes;

const std::filesystem::path AUCTION_FILE = std::filesystem::u8path("tempFolder/ヤフオク中間.csv");
const std::filesystem::path MARKETPLACE_FILE = std::filesystem::u8path("tempFolder/Amazon中間.csv");
const std::filesystem::path RECORD_FILE = std::filesystem::u8path("resultsFolder/実行結果.csv");
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// An item with nearly every auction field set, including a quote, a comma and a line break that
// force quoting in the CSV.
searchResult_Ty fullItem() {
    searchResult_Ty item;
    item.yahooName = "ポケモン, \"カード\"";
    item.yahooDesItem = "説明\n2行目";
    item.yahooUrl = "https://auction.test/jp/auction/x1";
    item.yahooPicUrl = "https://img.test/x1.jpg";
    // Ten pictures, two more than the auction file has columns for, so p9 and p10 are lost on
    // saving.
    for (int i = 1; i <= 10; ++i) item.yahooSubPicUrl.push_back("p" + std::to_string(i));
    item.yahooCurPrice = 1200;
    item.yahooDecPrice = 3000;
    item.yahooPrice = 1200;
    item.yahooPostage = "500";
    item.yahooBidEntry = 2;
    item.yahooRemainingTime = "3日";
    item.yahooAuctionId = "x1";
    item.yahooCondition = 2;
    item.yahooDaysToShip = 3;
    item.yahooSellerInfo = sellerInfo_Ty{std::nullopt, "seller_a", "プロフィール", 1234, 99.5};
    item.amazonKeyword = "ポケモン カード";
    return item;
}

// An item rejected while collecting: it has a status and a remark but no auction ID, so loading it
// must add nothing to the ID table.
searchResult_Ty droppedItem(std::string url, int status, std::string remark) {
    searchResult_Ty item;
    item.status = status;
    item.yahooUrl = std::move(url);
    item.remark = std::move(remark);
    return item;
}

// An item without a status, still waiting to be matched. Its auction ID goes back into the table
// when it is loaded.
searchResult_Ty candidate(const std::string& id) {
    searchResult_Ty item;
    item.yahooUrl = "https://auction.test/jp/auction/" + id;
    item.yahooAuctionId = id;
    return item;
}

// Every field, so that two items compare whole.
auto fieldsOf(const searchResult_Ty& item) {
    const auto& s = item.yahooSellerInfo;
    // The seller is flattened with defaults for a missing one, so has_value is compared as well;
    // otherwise no seller and an empty seller would look alike.
    return std::tuple(item.status, item.yahooName, item.yahooDesItem, item.yahooUrl, item.yahooPicUrl,
                      item.yahooSubPicUrl, item.yahooCurPrice, item.yahooDecPrice, item.yahooPrice, item.yahooPostage,
                      item.yahooBidEntry, item.yahooRemainingTime, item.yahooSender, item.yahooAuctionId,
                      item.yahooCondition, item.yahooDaysToShip, s.has_value(), s ? s->yahooSellerName : "",
                      s ? s->yahooProfile : "", s ? s->yahooRatingSum : 0, s ? s->yahooRatingGood : 0.0,
                      s ? s->status : std::nullopt, item.amazonKeyword, item.amazonName, item.amazonUrl,
                      item.amazonPicUrl, item.picRate, item.remark);
}

// The record of a term on its first page, without an end time or listings. The arguments fill
// allResultRow, exitYahooRow and exitAmazonRow in turn; matched also fills exitResultRow and
// subTotalResult, as if each matched item had its result row.
execInfo_Ty recordOf(long long collected, long long saved, long long matched) {
    return {"seller_a", 1, 3, "2024/05/06 07:08:09", std::nullopt, 1, collected, saved, matched, matched, matched, 0,
            0,          0, 0};
}

class TempFiles : public ::testing::Test {
protected:
    TempFiles() {
        work.makeSettingsFolder();
        // The marketplace batch size, on which the expected counts and the number of appends below
        // depend.
        session.stcOption.amazonTempFileNum = 5;
    }
    test::TempWorkDir work;
    SearchRunLists run;
    test::ScopedScriptedUi scripted;
    Session session;
};

TEST_F(TempFiles, AuctionFileGetsEachPageAppendedWithOneByteOrderMark) {
    run.stcSearchResult = {fullItem(), droppedItem("u2", 19, "オークションIDが既に出品されています。")};
    // Two items are in the list but only one is counted as collected, so the first save writes row
    // 0 alone. Raising allResultRow to 2 then makes the second save append row 1, without another
    // byte order mark.
    run.stcExecInfo = {recordOf(1, 0, 0)};
    ASSERT_FALSE(writeTempYahooInfo({run, 0}).failed);
    EXPECT_EQ(run.stcExecInfo[0].exitYahooRow, 1);
    // The record on the disk already holds the new count: 1 collected and 1 saved, followed by
    // seven zeros.
    EXPECT_TRUE(readFileBytes(RECORD_FILE).ends_with("1,1,0,0,0,0,0,0,0\r\n"));

    run.stcExecInfo[0].allResultRow = 2;
    ASSERT_FALSE(writeTempYahooInfo({run, 0}).failed);

    // The first row stops at p8 of its ten pictures. In the second row, the -1 stands in the
    // condition column of an item that has no condition set.
    EXPECT_EQ(readFileBytes(AUCTION_FILE),
              std::string(BOM) +
                  ",\"ポケモン, \"\"カード\"\"\",\"説明\n2行目\",https://auction.test/jp/auction/x1,"
                  "https://img.test/x1.jpg,p1,p2,p3,p4,p5,p6,p7,p8,1200,3000,1200,500,2,3日,,x1,2,3,seller_a,"
                  "プロフィール,1234,99.5,ポケモン カード,\r\n"
                  "19,,,u2,,,,,,,,,,,,,,,,,,-1,,,,,,,オークションIDが既に出品されています。\r\n");
    EXPECT_EQ(run.stcExecInfo[0].exitYahooRow, 2);
}

// With 0 items collected and 0 saved there is nothing to append, so neither the temp folder nor
// the record file may be created.
TEST_F(TempFiles, PageWithoutNewItemsWritesNothing) {
    run.stcExecInfo = {recordOf(0, 0, 0)};
    ASSERT_FALSE(writeTempYahooInfo({run, 0}).failed);
    EXPECT_FALSE(std::filesystem::exists("tempFolder"));
    EXPECT_FALSE(std::filesystem::exists(RECORD_FILE));
}

TEST_F(TempFiles, MarketplaceFileIsAppendedPerBatchAndAfterTheLastItem) {
    for (int i = 0; i < 12; ++i) run.stcSearchResult.push_back(candidate("m" + std::to_string(i)));
    run.stcSearchResult[3].status = 7;
    run.stcSearchResult[3].picRate = 85.25;
    run.stcSearchResult[3].amazonName = "名前, 付き";
    run.stcSearchResult[3].amazonUrl = "https://market.test/dp/1";
    run.stcSearchResult[3].amazonPicUrl = "https://market.test/1.jpg";
    run.stcSearchResult[3].remark = "画像一致率が指定値を超えました。";
    run.stcExecInfo = {recordOf(12, 12, 0)};

    std::vector<long long> savedAfter;
    for (std::size_t row = 0; row < 12; ++row) {
        ASSERT_FALSE(writeTempAmazonInfo({run, 0}, row, session.stcOption.amazonTempFileNum).failed);
        savedAfter.push_back(run.stcExecInfo[0].exitAmazonRow.value());
    }

    // Rows 0 to 3 only wait. Row 4 completes a batch of five, row 9 the next, and row 11 is the
    // last item, so the remaining two are saved without filling a batch.
    EXPECT_EQ(savedAfter, (std::vector<long long>{0, 0, 0, 0, 5, 5, 5, 5, 5, 10, 10, 12}));
    std::string expected(BOM);
    for (int i = 0; i < 12; ++i) {
        // Items without a match still get a row of empty columns. Marketplace rows carry no
        // auction ID, so their position is what ties them to the items.
        expected += i == 3 ? "7,\"名前, 付き\",https://market.test/dp/1,https://market.test/1.jpg,85.25,"
                             "画像一致率が指定値を超えました。\r\n"
                           : ",,,,,\r\n";
    }
    EXPECT_EQ(readFileBytes(MARKETPLACE_FILE), expected);
}

TEST_F(TempFiles, ItemsReadBackAsTheyWereSaved) {
    searchResult_Ty gap = candidate("g1");
    // The empty middle entry ends the list on reading: a, empty, c comes back as just a.
    gap.yahooSubPicUrl = {"a", "", "c"};
    searchResult_Ty quoted = candidate("q1");
    // Texts that open like a bracketed or quoted field must not swallow the fields after them.
    quoted.yahooName = "[新品 ノート";
    quoted.yahooDesItem = "'90年代, \"限定\"";
    quoted.yahooSubPicUrl = {"s1", "s2", "s3"};
    // An empty profile and a rating sum of 0 must not make the seller vanish, since it still has a
    // name.
    quoted.yahooSellerInfo = sellerInfo_Ty{std::nullopt, "seller_b", "", 0, 100.0};
    searchResult_Ty matched = fullItem();
    matched.yahooAuctionId = "x2";
    run.stcSearchResult = {fullItem(), droppedItem("u2", 19, "オークションIDが既に出品されています。"), gap, quoted,
                           matched};
    run.stcExecInfo = {recordOf(5, 0, 0)};
    ASSERT_FALSE(writeTempYahooInfo({run, 0}).failed);
    // The match fields are set after the auction file is written, so they can come back only
    // through the marketplace file.
    run.stcSearchResult[4].amazonName = "結果";
    run.stcSearchResult[4].amazonUrl = "https://market.test/dp/2";
    run.stcSearchResult[4].amazonPicUrl = "https://market.test/2.jpg";
    // This is 79.9 rounded to a float and widened to a double. It takes 16 digits to read back as
    // an equal value, so shorter formatting would fail the comparison.
    run.stcSearchResult[4].picRate = 79.90000152587891;
    for (std::size_t row = 0; row < 5; ++row)
        ASSERT_FALSE(writeTempAmazonInfo({run, 0}, row, session.stcOption.amazonTempFileNum).failed);
    std::vector<searchResult_Ty> expected = run.stcSearchResult;
    // The expectation is adjusted for what the file cannot hold: pictures past the eighth, and
    // those after a gap.
    expected[0].yahooSubPicUrl.resize(8);
    expected[2].yahooSubPicUrl = {"a"};
    expected[4].yahooSubPicUrl.resize(8);

    // The lists are emptied so that everything compared below must come from the files.
    run.stcSearchResult.clear();
    session.stcSellerInfo.clear();
    const ReadTempInfoResult read = readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo);

    ASSERT_FALSE(read.failed);
    EXPECT_FALSE(read.termRestarted);
    ASSERT_EQ(run.stcSearchResult.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fieldsOf(run.stcSearchResult[i]), fieldsOf(expected[i])) << "item " << i;
    }
    // Saved candidates hold their auctions again; the dropped item had none of its own.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"x1", "g1", "q1", "x2"}));
}

// Two rows name seller s with different profiles and ratings. The first row's data is kept and
// given to both items, and the third row, with an empty seller name, gets no seller at all.
TEST_F(TempFiles, RowsOfOneSellerShareTheFirstSellerRecord) {
    std::filesystem::create_directories("tempFolder");
    const std::string columns1to23 = ",t,,u,,,,,,,,,,,,,,,,,,-1,,";
    writeFileBytes(AUCTION_FILE, std::string(BOM) + columns1to23 + "s,最初,10,98.5,,\r\n" + columns1to23 +
                                     "s,後の,20,50.0,,\r\n" + columns1to23 + ",,,,,\r\n");
    // No matched rows are counted, so the test needs no marketplace file.
    run.stcExecInfo = {recordOf(3, 3, 0)};

    ASSERT_FALSE(readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo).failed);

    ASSERT_EQ(session.stcSellerInfo.size(), 1u);
    EXPECT_EQ(session.stcSellerInfo[0].yahooProfile, "最初");
    EXPECT_FALSE(session.stcSellerInfo[0].status);
    ASSERT_TRUE(run.stcSearchResult[1].yahooSellerInfo);
    EXPECT_EQ(run.stcSearchResult[1].yahooSellerInfo->yahooProfile, "最初");
    EXPECT_EQ(run.stcSearchResult[1].yahooSellerInfo->yahooRatingSum, 10);
    EXPECT_FALSE(run.stcSearchResult[2].yahooSellerInfo);
}

// A process killed during a save leaves rows (or part of one) past what the
// record counts: they are dropped, and the next save continues right after
// the counted rows.
TEST_F(TempFiles, RowsPastTheRecordAreCutOffAtResume) {
    run.stcSearchResult = {candidate("a1"), candidate("a2"), candidate("a3")};
    run.stcExecInfo = {recordOf(3, 0, 0)};
    ASSERT_FALSE(writeTempYahooInfo({run, 0}).failed);
    for (std::size_t row = 0; row < 3; ++row)
        ASSERT_FALSE(writeTempAmazonInfo({run, 0}, row, session.stcOption.amazonTempFileNum).failed);
    const std::string auctionBytes = readFileBytes(AUCTION_FILE);
    const std::string marketplaceBytes = readFileBytes(MARKETPLACE_FILE);
    // The auction file gets part of a row that ends inside an open quote; the marketplace file
    // gets one whole row and part of another. Both kinds must go, as neither is counted.
    std::ofstream(AUCTION_FILE, std::ios::binary | std::ios::app) << ",cut,\"sho";
    std::ofstream(MARKETPLACE_FILE, std::ios::binary | std::ios::app) << "7,,,,,\r\n,,,";
    run.stcExecInfo = {recordOf(3, 3, 3)};
    run.stcSearchResult.clear();

    ASSERT_FALSE(readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo).failed);

    EXPECT_EQ(run.stcSearchResult.size(), 3u);
    // Comparing bytes shows that the cut falls exactly after the third row, where the next append
    // has to start.
    EXPECT_EQ(readFileBytes(AUCTION_FILE), auctionBytes);
    EXPECT_EQ(readFileBytes(MARKETPLACE_FILE), marketplaceBytes);
}

struct ShortFileCase {
    const char* name;
    std::string auctionFile;  // empty: no file
    std::vector<std::string> tableAfter;
};

// Runs the same resume against an auction file that is missing, holds only a byte order mark, or
// has 2 rows where the record counts 45.
class ShortAuctionFile : public TempFiles, public ::testing::WithParamInterface<ShortFileCase> {};

TEST_P(ShortAuctionFile, StartsTheTermAgainFromItsFirstPage) {
    session.stcAuctionIdTable.add("older");
    session.stcAuctionIdTable.add("k1");
    session.stcAuctionIdTable.add("k2");
    if (!GetParam().auctionFile.empty()) {
        std::filesystem::create_directories("tempFolder");
        writeFileBytes(AUCTION_FILE, GetParam().auctionFile);
        writeFileBytes(MARKETPLACE_FILE, std::string(BOM) + ",,,,,\r\n");
    }
    // A term on page 4 with 45 items saved, 20 matched and 3 listed.
    run.stcExecInfo = {{"seller_a", 2, 5, "2024/05/06 07:08:09", std::nullopt, 4, 45, 45, 20, 20, 20, 3, 3, 3, 3}};

    const ReadTempInfoResult read = readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo);

    ASSERT_FALSE(read.failed);
    EXPECT_TRUE(read.termRestarted);
    EXPECT_TRUE(run.stcSearchResult.empty());
    EXPECT_FALSE(std::filesystem::exists("tempFolder"));
    const execInfo_Ty& record = run.stcExecInfo[0];
    // Page 4 goes back to 1, and the counts 45, 45 and 20 go back to 0, because the items behind
    // them can no longer be loaded.
    EXPECT_EQ(std::tuple(record.exitYahooPage, record.allResultRow, record.exitYahooRow, record.exitAmazonRow),
              std::tuple(1, 0, 0, 0));
    // The term's listings stay counted; its search result rows are written again.
    EXPECT_EQ(std::tuple(record.exitResultRow, record.subTotalResult, record.advertOutputEnt), std::tuple(0, 0, 3));
    // The row is taken from the last seller_a to the end of the file, which skips the heading and
    // shows that the restart was saved, not just made in memory.
    EXPECT_EQ(readFileBytes(RECORD_FILE).substr(readFileBytes(RECORD_FILE).rfind("seller_a")),
              "seller_a,2,5,2024/05/06 07:08:09,,1,0,0,0,0,0,3,3,3,3\r\n");
    // Only written listings and earlier IDs are in the table file; the listed
    // items keep theirs, so they come back as taken up and are not listed twice.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), GetParam().tableAfter);
}

// In Short the file names k1 and k2, which the table already holds; they must be neither added
// twice nor released.
INSTANTIATE_TEST_SUITE_P(Cases, ShortAuctionFile,
                         ::testing::Values(ShortFileCase{"Missing", "", {"older", "k1", "k2"}},
                                           ShortFileCase{"Empty", std::string(BOM), {"older", "k1", "k2"}},
                                           ShortFileCase{"Short",
                                                         std::string(BOM) + ",,,u1,,,,,,,,,,,,,,,,,k1,-1,,,,,,,\r\n"
                                                                            ",,,u2,,,,,,,,,,,,,,,,,k2,-1,,,,,,,\r\n",
                                                         {"older", "k1", "k2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Row contents that a resume cannot use, the number of marketplace rows the record counts, and the
// one message that must be logged.
struct BrokenCase {
    const char* name;
    std::string auctionRow;
    std::string marketplaceRows;
    long long matched;
    std::string logged;
};

class BrokenFiles : public TempFiles, public ::testing::WithParamInterface<BrokenCase> {};

// Unlike a file that is too short, these have all the rows the record counts, so the resume fails
// instead of starting the term again.
TEST_P(BrokenFiles, FailTheResume) {
    std::filesystem::create_directories("tempFolder");
    writeFileBytes(AUCTION_FILE, std::string(BOM) + GetParam().auctionRow);
    writeFileBytes(MARKETPLACE_FILE, std::string(BOM) + GetParam().marketplaceRows);
    run.stcExecInfo = {recordOf(1, 1, GetParam().matched)};

    EXPECT_TRUE(readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{GetParam().logged});
}

// The first case has 12x in the current price column. The second counts 2 marketplace rows against
// a single item, so the second row has no item to go to.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFiles,
    ::testing::Values(BrokenCase{"PriceNotANumber", ",,,u,,,,,,,,,,12x,,,,,,,,-1,,,,,,,\r\n", "", 0, "予期せぬエラー"},
                      BrokenCase{"MoreMarketplaceRowsThanItems", ",,,u,,,,,,,,,,,,,,,,,,-1,,,,,,,\r\n",
                                 ",,,,,\r\n,,,,,\r\n", 2, "検索結果情報は 領域範囲を超えました。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing folder is normal while the record counts no saved rows: it is neither a failure nor a
// reason to restart the term.
TEST_F(TempFiles, WithoutTempFolderNothingIsLoaded) {
    run.stcExecInfo = {recordOf(0, 0, 0)};
    const ReadTempInfoResult read = readTempInfo({run, 0}, session.stcAuctionIdTable, session.stcSellerInfo);
    EXPECT_FALSE(read.failed);
    EXPECT_FALSE(read.termRestarted);
    EXPECT_TRUE(run.stcSearchResult.empty());
}

TEST_F(TempFiles, UnwritableFileFailsAndLeavesTheRecord) {
    // A plain file with the folder's name keeps the folder from being created. The saved count
    // must then stay at 0 and no record may be written, or a later resume would expect a row that
    // does not exist.
    writeFileBytes("tempFolder", "a file where the folder belongs");
    run.stcSearchResult = {candidate("a1")};
    run.stcExecInfo = {recordOf(1, 0, 0)};
    EXPECT_TRUE(writeTempYahooInfo({run, 0}).failed);
    EXPECT_EQ(run.stcExecInfo[0].exitYahooRow, 0);
    EXPECT_FALSE(std::filesystem::exists(RECORD_FILE));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"予期せぬエラー"});
}

}  // namespace
}  // namespace torineo
