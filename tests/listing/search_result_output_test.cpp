/*
 * Runs the output step of a search run on real files in a temporary folder and compares them byte
 * by byte with fixtures. A Scenario is loaded from JSON, startRun turns it into options, execution
 * records and the auction ID table, and finishRows then calls outputSearchResult and
 * writeTempAmazonInfo row by row. Rows reach the files in batches, and the counters in
 * run.stcExecInfo move only when a batch has succeeded. The later tests disturb one thing each,
 * such as a missing ID or a held file, and check what is kept.
 */
#include "listing/search_result_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/constants.h"
#include "core/popups.h"
#include "runfiles/temp_files.h"
#include "settings/session.h"
#include "settings/table_files.h"
#include "support/held_file.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using nlohmann::json;
using test::readFileBytes;

// An item list of a run and the files it must produce, made by
// scripts/generate_listing_fixtures.py.
struct Scenario {
    json data;
    std::string folder;
    std::string expected(const std::string& name) const {
        return readFileBytes(test::fixturePath("listing/" + folder + "/" + name));
    }
    std::size_t termCount() const { return data["terms"].size(); }
};

// json::parse throws if the file is missing or malformed, so a test never goes on with an empty
// scenario.
Scenario loadScenario(const std::string& folder) {
    std::ifstream in(test::fixturePath("listing/" + folder + "/items.json"));
    return {json::parse(in), folder};
}

// A JSON null becomes an empty optional; a value of the wrong type throws in get.
template <typename T>
std::optional<T> optionalOf(const json& value) {
    if (value.is_null()) return std::nullopt;
    return value.get<T>();
}

// Keeps the type the cell has in the JSON: 1.0 stays a double and 2 an integer, while a quoted
// number stays text, as an option table may hold all three.
OptionValue cellOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_float()) return value.get<double>();
    return value.get<long long>();
}

template <typename Row>
std::vector<Row> rowsOf(const json& rows) {
    std::vector<Row> result;
    for (const json& row : rows) {
        Row cells{};
        // The row type fixes the number of cells: at() throws when the JSON row is shorter, and
        // surplus cells are ignored.
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = cellOf(row.at(i));
        result.push_back(cells);
    }
    return result;
}

searchResult_Ty itemOf(const json& j) {
    searchResult_Ty item;
    item.status = optionalOf<int>(j["status"]);
    item.yahooName = optionalOf<std::string>(j["yahooName"]);
    item.yahooDesItem = optionalOf<std::string>(j["yahooDesItem"]);
    item.yahooUrl = j["yahooUrl"].get<std::string>();
    item.yahooPicUrl = optionalOf<std::string>(j["yahooPicUrl"]);
    item.yahooSubPicUrl = j["yahooSubPicUrl"].get<std::vector<std::string>>();
    item.yahooCurPrice = optionalOf<long long>(j["yahooCurPrice"]);
    item.yahooDecPrice = optionalOf<long long>(j["yahooDecPrice"]);
    item.yahooPrice = optionalOf<long long>(j["yahooPrice"]);
    item.yahooPostage = optionalOf<std::string>(j["yahooPostage"]);
    item.yahooBidEntry = optionalOf<long long>(j["yahooBidEntry"]);
    item.yahooRemainingTime = optionalOf<std::string>(j["yahooRemainingTime"]);
    item.yahooSender = optionalOf<std::string>(j["yahooSender"]);
    item.yahooAuctionId = optionalOf<std::string>(j["yahooAuctionId"]);
    item.yahooCondition = j["yahooCondition"].get<int>();
    item.yahooDaysToShip = optionalOf<long long>(j["yahooDaysToShip"]);
    // A null seller leaves yahooSellerInfo as the new item has it, so an item without seller data
    // can be told from one with empty data.
    if (const json& seller = j["yahooSellerInfo"]; !seller.is_null()) {
        item.yahooSellerInfo = sellerInfo_Ty{
            std::nullopt, seller["yahooSellerName"].get<std::string>(), seller["yahooProfile"].get<std::string>(),
            seller["yahooRatingSum"].get<long long>(), seller["yahooRatingGood"].get<double>()};
    }
    item.amazonKeyword = optionalOf<std::string>(j["amazonKeyword"]);
    item.amazonName = optionalOf<std::string>(j["amazonName"]);
    item.amazonUrl = optionalOf<std::string>(j["amazonUrl"]);
    item.amazonPicUrl = optionalOf<std::string>(j["amazonPicUrl"]);
    item.picRate = optionalOf<double>(j["picRate"]);
    item.remark = optionalOf<std::string>(j["remark"]);
    return item;
}

// Builds new items from the JSON on each call, so whatever a run changes in its list does not show
// up in the next one.
std::vector<searchResult_Ty> itemsOf(const Scenario& scenario, std::size_t term) {
    std::vector<searchResult_Ty> items;
    for (const json& j : scenario.data["terms"].at(term)) items.push_back(itemOf(j));
    return items;
}

// u8path reads the name as UTF-8 whatever narrow encoding the system uses, which these Japanese
// file names need.
std::filesystem::path resultFile() { return std::filesystem::u8path("resultsFolder/検索結果.csv"); }
std::filesystem::path listingFile(const std::string& stamp) {
    return std::filesystem::u8path("resultsFolder/Amazon新規_" + stamp + ".txt");
}
std::filesystem::path priceFile(const std::string& stamp) {
    return std::filesystem::u8path("priceFolder/価格改定_" + stamp + ".txt");
}
std::filesystem::path auctionIdFile() { return std::filesystem::u8path("defFolder/オークションID.txt"); }

// Keeps the digits only: "2024/05/06 07:08:09" becomes "20240506070809", the stamp in the listing
// and price file names.
std::string stampOf(const std::string& startDateTime) {
    std::string stamp;
    for (char c : startDateTime) {
        // isdigit is undefined for negative values, hence the cast of a possibly signed char.
        if (std::isdigit(static_cast<unsigned char>(c))) stamp += c;
    }
    return stamp;
}

// Counts line ends, not text after the last one, and takes a missing file as 0 rows. An existing
// file must have at least headerLines lines, since the difference is unsigned.
std::size_t dataRows(const std::filesystem::path& path, std::size_t headerLines) {
    if (!std::filesystem::exists(path)) return 0;
    const std::string bytes = readFileBytes(path);
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    return lines - headerLines;
}

// The first `lines` lines of a file's bytes.
std::string leadingLines(const std::string& bytes, std::size_t lines) {
    std::size_t end = 0;
    // Moves past both bytes of the line end, so the result includes it. The text must hold at
    // least this many line ends, or find gives npos.
    for (std::size_t i = 0; i < lines; ++i) end = bytes.find("\r\n", end) + 2;
    return bytes.substr(0, end);
}

class SearchResultOutput : public ::testing::Test {
protected:
    // Each test starts in its own folder with the settings folder made, before it saves a table
    // there.
    SearchResultOutput() { work.makeSettingsFolder(); }

    // Options, one fresh execution record per term, and every auction ID
    // of the run in the table, as the collection leaves them.
    void startRun(const Scenario& scenario, std::optional<std::string> startDateTime) {
        const json& options = scenario.data["options"];
        session.stcOption.priceTable = rowsOf<PriceRow>(options["priceTable"]);
        session.stcOption.defStopper = rowsOf<StopperRow>(options["defStopper"]);
        session.stcOption.yahooComment = options["yahooComment"].get<std::vector<std::string>>();
        session.stcOption.amazonTempFileNum = scenario.data["batchSize"].get<long long>();
        run.stcExecInfo.clear();
        for (std::size_t term = 0; term < scenario.termCount(); ++term) {
            // Filled by position. The two counts are the term's number of items, and the zeros
            // after them are the row positions, totals and subtotals that the output moves.
            execInfo_Ty record{"term" + std::to_string(term),
                               1,
                               3,
                               std::nullopt,
                               std::nullopt,
                               3,
                               static_cast<long long>(scenario.data["terms"][term].size()),
                               static_cast<long long>(scenario.data["terms"][term].size()),
                               0,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0};
            run.stcExecInfo.push_back(record);
            for (const searchResult_Ty& item : itemsOf(scenario, term)) {
                if (item.yahooAuctionId) session.stcAuctionIdTable.add(*item.yahooAuctionId);
            }
        }
        // Only the first record gets the start time. Batches of later terms still go into the
        // files with this stamp, so it has to be taken from here.
        run.stcExecInfo.front().startDateTime = startDateTime;
    }

    // What the matching loop does for rows `from` to `to` - 1 of a term: the
    // output, then the marketplace intermediate file moving the resume point
    // and saving the record.
    void finishRows(std::size_t term, std::size_t from, std::size_t to) {
        for (std::size_t row = from; row < to; ++row) {
            // A failed ASSERT leaves just this helper, not the calling test. The output must come
            // before the intermediate file, because the latter moves the resume point past these
            // rows.
            ASSERT_FALSE(outputSearchResult({run, term}, row, session.stcOption, session.stcAuctionIdTable).failed)
                << "row " << row;
            ASSERT_FALSE(writeTempAmazonInfo({run, term}, row, session.stcOption.amazonTempFileNum).failed)
                << "row " << row;
        }
    }

    void finishTerm(const Scenario& scenario, std::size_t term) {
        // The run holds one term's items at a time, so row numbers start at 0 again for each term.
        run.stcSearchResult = itemsOf(scenario, term);
        finishRows(term, 0, run.stcSearchResult.size());
    }

    void expectFiles(const Scenario& scenario, const std::string& stamp) {
        EXPECT_EQ(readFileBytes(resultFile()), scenario.expected("search_result.csv"));
        EXPECT_EQ(readFileBytes(listingFile(stamp)), scenario.expected("new_listing.txt"));
        EXPECT_EQ(readFileBytes(priceFile(stamp)), scenario.expected("price_rule.txt"));
    }

    test::TempWorkDir work;
    SearchRunLists run;
    test::ScopedScriptedUi scripted;
    Session session;
};

TEST_F(SearchResultOutput, RichItemsGiveTheExpectedFilesAndReleaseDroppedIds) {
    const Scenario scenario = loadScenario("rich");
    const std::string started = scenario.data["startDateTime"];
    startRun(scenario, started);
    // An ID that belongs to no item of this run. It must survive when the IDs of dropped items are
    // released.
    session.stcAuctionIdTable.add("z999999999");
    finishTerm(scenario, 0);

    // Keywords and the comment lose what cp932 lacks, image addresses are
    // percent-encoded, the search result file keeps every text as it was.
    expectFiles(scenario, stampOf(started));
    // 193 tabs separate 194 columns and 7 tabs separate 8. A tab or line end slipping in from an
    // item text would change the count.
    const std::vector<std::pair<std::filesystem::path, long>> tabsPerRow = {{listingFile(stampOf(started)), 193},
                                                                            {priceFile(stampOf(started)), 7}};
    for (const auto& [path, tabs] : tabsPerRow) {
        const std::string bytes = readFileBytes(path);
        const std::string rows = bytes.substr(leadingLines(bytes, 3).size());
        for (std::size_t start = 0, end; (end = rows.find("\r\n", start)) != std::string::npos; start = end + 2) {
            EXPECT_EQ(std::count(rows.begin() + static_cast<long>(start), rows.begin() + static_cast<long>(end), '\t'),
                      tabs);
        }
    }
    // t400000004 was dropped because an earlier listing holds it: its ID stays.
    const std::vector<std::string> kept = {"x100000001", "w200000002", "t400000004",
                                           "b600000006", "r700000007", "z999999999"};
    // Checked in memory and in the file: releasing an ID has to change the table and save it, with
    // the order of the rest unchanged.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), kept);
    EXPECT_EQ(readFileBytes(auctionIdFile()),
              "x100000001\r\nw200000002\r\nt400000004\r\nb600000006\r\nr700000007\r\nz999999999\r\n");
    const execInfo_Ty& record = run.stcExecInfo[0];
    // All seven items get a row in the search result file, but only four are listed, each with one
    // listing row and one price row.
    EXPECT_EQ(record.exitResultRow, 7);
    EXPECT_EQ(record.subTotalResult, 7);
    EXPECT_EQ(record.advertOutputEnt, 4);
    EXPECT_EQ(record.subTotalAdvert, 4);
    EXPECT_EQ(record.priceOutputEnt, 4);
    EXPECT_EQ(record.subTotalPrice, 4);
    EXPECT_TRUE(readFileBytes(std::filesystem::u8path("resultsFolder/実行結果.csv"))
                    .ends_with("term0,1,3,2024/05/06 07:08:09,,3,7,7,7,7,7,4,4,4,4\r\n"));
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(SearchResultOutput, BatchesAreWrittenAfterEveryTenthItemAndTheLast) {
    const Scenario scenario = loadScenario("batch");
    const std::string started = scenario.data["startDateTime"];
    startRun(scenario, started);
    run.stcSearchResult = itemsOf(scenario, 0);
    // Pairs of items finished and rows written. With 25 items the batches end at 10 and 20, and
    // the last item writes the remaining 5 although that batch is not full.
    const std::vector<std::pair<std::size_t, std::size_t>> rowsAfter = {{1, 0},   {9, 0},   {10, 10}, {14, 10},
                                                                        {19, 10}, {20, 20}, {24, 20}, {25, 25}};
    std::size_t done = 0;
    for (const auto& [finished, written] : rowsAfter) {
        finishRows(0, done, finished);
        done = finished;
        EXPECT_EQ(dataRows(resultFile(), 1), written) << "after item " << finished;
        // The counter moves with the file, so after 14 items it still says 10 and a resumed run
        // repeats the four unwritten ones.
        EXPECT_EQ(run.stcExecInfo[0].exitResultRow, static_cast<long long>(written));
    }
    finishTerm(scenario, 1);

    expectFiles(scenario, stampOf(started));
    const execInfo_Ty& first = run.stcExecInfo[0];
    const execInfo_Ty& second = run.stcExecInfo[1];
    EXPECT_EQ(second.exitResultRow, 8);
    // Subtotals run on across the terms, while exitResultRow starts again: 8 rows here after 25 in
    // the first term.
    EXPECT_EQ(second.subTotalResult, 25 + 8);
    EXPECT_EQ(second.subTotalAdvert, *first.advertOutputEnt + *second.advertOutputEnt);
    EXPECT_EQ(second.subTotalPrice, *first.priceOutputEnt + *second.priceOutputEnt);
    // Both terms write to one listing file, so its rows match the second term's subtotal, not its
    // own count.
    EXPECT_EQ(dataRows(listingFile(stampOf(started)), 3), static_cast<std::size_t>(*second.subTotalAdvert));
}

TEST_F(SearchResultOutput, BatchSizeOneWritesEveryItemAtOnce) {
    const Scenario scenario = loadScenario("batch");
    startRun(scenario, "2024/01/02 03:04:05");
    // Set after startRun, which would overwrite it with the scenario's batch size.
    session.stcOption.amazonTempFileNum = 1;
    run.stcSearchResult = itemsOf(scenario, 0);
    for (std::size_t row = 0; row < 4; ++row) {
        finishRows(0, row, row + 1);
        EXPECT_EQ(dataRows(resultFile(), 1), row + 1);
    }
}

TEST_F(SearchResultOutput, ResumedRunAppendsToTheSameListingFiles) {
    const Scenario scenario = loadScenario("batch");
    const std::string started = scenario.data["startDateTime"];
    startRun(scenario, started);
    run.stcSearchResult = itemsOf(scenario, 0);
    // Stops in the middle of a batch: rows 0 to 9 are in the files, rows 10 to 13 were handled but
    // not written.
    finishRows(0, 0, 14);
    // The table is saved by hand here, so that the read below finds the state the first process
    // left.
    ASSERT_FALSE(writeListTable(AUCTIONID_NAME, session.stcAuctionIdTable.entries()).failed);

    // A new process: what was saved comes back, matching resumes after the
    // last written batch.
    const std::vector<execInfo_Ty> saved = run.stcExecInfo;
    session = Session{};
    startRun(scenario, started);
    // Must follow startRun, which puts fresh records with zero counters in place. Without the
    // saved ones the run would start at row 0 and write the first batch twice.
    run.stcExecInfo = saved;
    ASSERT_FALSE(readDistTable(1, session).failed);
    run.stcSearchResult = itemsOf(scenario, 0);
    // The resume point is the end of the last written batch, not item 14 where the first process
    // stopped.
    ASSERT_EQ(run.stcExecInfo[0].exitAmazonRow, 10);
    finishRows(0, 10, 25);
    finishTerm(scenario, 1);

    expectFiles(scenario, stampOf(started));
    // The saved start time gives the same stamp again, so the resumed run appends and no second
    // listing file appears.
    std::size_t listingFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator("resultsFolder")) {
        if (entry.path().filename().u8string().starts_with(u8"Amazon新規_")) ++listingFiles;
    }
    EXPECT_EQ(listingFiles, 1u);
}

TEST_F(SearchResultOutput, FirstBatchCreatesBothListingFilesEvenWithoutAListedItem) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, "2025/02/03 04:05:06");
    run.stcSearchResult = {itemsOf(rich, 0).at(2)};  // dropped by the image match
    // startRun recorded the scenario's seven items. Set to 1, row 0 is the last item and its batch
    // is written at once.
    run.stcExecInfo[0].allResultRow = 1;
    finishRows(0, 0, 1);
    // Just the three header lines: the files are created although the batch has no row for them.
    // The dropped item still gets its row in the search result file.
    EXPECT_EQ(readFileBytes(listingFile("20250203040506")), leadingLines(rich.expected("new_listing.txt"), 3));
    EXPECT_EQ(readFileBytes(priceFile("20250203040506")), leadingLines(rich.expected("price_rule.txt"), 3));
    EXPECT_EQ(dataRows(resultFile(), 1), 1u);
}

TEST_F(SearchResultOutput, WithoutAStartTimeTheStampIsTheCurrentTime) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, std::nullopt);
    run.stcSearchResult = itemsOf(rich, 0);
    // The second may change while the run is writing, so the time is taken on both sides and a
    // file with either stamp is accepted.
    const std::string before = formatFileStamp(std::chrono::system_clock::now());
    finishRows(0, 0, run.stcSearchResult.size());
    const std::string after = formatFileStamp(std::chrono::system_clock::now());
    const bool named = std::filesystem::exists(listingFile(before)) || std::filesystem::exists(listingFile(after));
    EXPECT_TRUE(named);
    EXPECT_TRUE(std::filesystem::exists(priceFile(before)) || std::filesystem::exists(priceFile(after)));
}

TEST_F(SearchResultOutput, AListedItemWithoutAuctionIdFailsWithRowsBeforeItKept) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, "2024/05/06 07:08:09");
    const auto items = itemsOf(rich, 0);
    searchResult_Ty withoutId = items.at(5);
    withoutId.yahooAuctionId.reset();
    // A dropped item, a listed one, the one without ID and another that could be listed. The last
    // must not be reached.
    run.stcSearchResult = {items.at(2), items.at(0), withoutId, items.at(6)};
    run.stcExecInfo[0].allResultRow = 4;

    // A single call for the last row writes the whole batch of four, rows 0 to 3.
    EXPECT_TRUE(outputSearchResult({run, 0}, 3, session.stcOption, session.stcAuctionIdTable).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"予期せぬエラー"});
    // The third item's search result row is written before its missing ID is met, so three rows
    // are there, but just one listing row and one price row, both from the second item.
    EXPECT_EQ(dataRows(resultFile(), 1), 3u);
    EXPECT_EQ(dataRows(listingFile("20240506070809"), 3), 1u);
    EXPECT_EQ(dataRows(priceFile("20240506070809"), 3), 1u);
    // The counters stay, so a resumed run writes the batch again.
    EXPECT_EQ(run.stcExecInfo[0].exitResultRow, 0);
    EXPECT_EQ(run.stcExecInfo[0].advertOutputEnt, 0);
    // Nothing of the failed batch counts: the table file is not touched
    // either; the batch written again releases the ID.
    EXPECT_FALSE(std::filesystem::exists(auctionIdFile()));
}

TEST_F(SearchResultOutput, OperatingSystemFailureIsLoggedWithCode92) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, "2024/05/06 07:08:09");
    run.stcSearchResult = itemsOf(rich, 0);
    // A plain file takes the folder's name, so the price file cannot be created below it.
    test::writeFileBytes("priceFolder", "a file where the folder belongs");
    EXPECT_TRUE(
        outputSearchResult({run, 0}, run.stcSearchResult.size() - 1, session.stcOption, session.stcAuctionIdTable)
            .failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"変数の値が定義されていません。"});
    // The failure comes part way through the batch, yet no counter moves and no auction ID is
    // released.
    EXPECT_EQ(run.stcExecInfo[0].exitResultRow, 0);
    EXPECT_FALSE(std::filesystem::exists(auctionIdFile()));
}

TEST_F(SearchResultOutput, FailedSaveOfTheAuctionIdTableFailsTheBatch) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, "2024/05/06 07:08:09");
    run.stcSearchResult = itemsOf(rich, 0);
    // A folder at the path of the table file makes saving the table fail, while the three output
    // files can still be written.
    std::filesystem::create_directories(std::filesystem::u8path("defFolder/オークションID.txt"));
    EXPECT_TRUE(
        outputSearchResult({run, 0}, run.stcSearchResult.size() - 1, session.stcOption, session.stcAuctionIdTable)
            .failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

TEST_F(SearchResultOutput, MissingBatchSizeBeforeTheLastItemIsAnUnexpectedFailure) {
    const Scenario rich = loadScenario("rich");
    startRun(rich, "2024/05/06 07:08:09");
    run.stcSearchResult = itemsOf(rich, 0);
    // Reset after startRun, which sets it.
    session.stcOption.amazonTempFileNum.reset();
    // Row 0 is not the last item, so the batch size is needed to tell whether a batch is full.
    EXPECT_TRUE(outputSearchResult({run, 0}, 0, session.stcOption, session.stcAuctionIdTable).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"予期せぬエラー"});
    // The last item ends a batch in any case, so the missing size does no harm here.
    EXPECT_FALSE(
        outputSearchResult({run, 0}, run.stcSearchResult.size() - 1, session.stcOption, session.stcAuctionIdTable)
            .failed);
}

TEST_F(SearchResultOutput, WaitsBehindPopup7WhileAnOutputFileIsHeldThenAppends) {
    const Scenario rich = loadScenario("rich");
    // shown is the path as the popup words it, with a leading "./"; path is the one the test
    // itself opens.
    struct Held {
        std::filesystem::path path;
        std::string shown;
        std::string expected;
        std::size_t headerLines;
    };
    const std::vector<Held> held = {
        {resultFile(), "./resultsFolder/検索結果.csv", "search_result.csv", 1},
        {listingFile("20240506070809"), "./resultsFolder/Amazon新規_20240506070809.txt", "new_listing.txt", 3},
        {priceFile("20240506070809"), "./priceFolder/価格改定_20240506070809.txt", "price_rule.txt", 3}};
    for (const Held& file : held) {
        SCOPED_TRACE(file.shown);
        // Clears the output of the previous round, so that only the held file exists beforehand.
        // startRun below likewise resets the counters and adds the released auction IDs again.
        std::filesystem::remove_all("resultsFolder");
        std::filesystem::remove_all("priceFolder");
        startRun(rich, "2024/05/06 07:08:09");
        run.stcSearchResult = itemsOf(rich, 0);
        std::filesystem::create_directories(file.path.parent_path());
        // An empty file has to exist before it can be held. It also makes the output take the file
        // as already begun and leave out the header lines.
        test::writeFileBytes(file.path, "");
        test::holdFile(file.path);
        // Forgets the popup of the previous round, so the count below is for this file alone.
        scripted.ui.shown.clear();
        // Releases the file while the popup is shown, so the next attempt succeeds. Without it the
        // output would go on waiting.
        scripted.ui.onMessage = [path = file.path](const test::Shown&) { test::releaseFile(path); };

        EXPECT_FALSE(
            outputSearchResult({run, 0}, run.stcSearchResult.size() - 1, session.stcOption, session.stcAuctionIdTable)
                .failed);
        // Exactly one popup: the output tried again after it and went through.
        ASSERT_EQ(scripted.ui.shownOf("message").size(), 1u);
        EXPECT_EQ(scripted.ui.shownOf("message")[0].text, popupText(7, file.shown));
        // The file was there, so the rows were appended without header lines.
        const std::string expected = rich.expected(file.expected);
        EXPECT_EQ(readFileBytes(file.path), expected.substr(leadingLines(expected, file.headerLines).size()));
    }
}

}  // namespace
}  // namespace torineo
