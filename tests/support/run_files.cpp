/*
 * Makes sparse search results and writes them as CSV files under the working directory, formatting
 * the rows with the same functions the program's sources provide.
 */
#include "support/run_files.h"

#include <filesystem>

#include "core/csv_writer.h"
#include "listing/listing_headers.h"
#include "listing/listing_rows.h"
#include "runfiles/temp_rows.h"
#include "support/work_dir.h"

namespace torineo::test {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

}  // namespace

// The id also ends the item's address, so the two agree; fields not set here keep the record's
// defaults.
searchResult_Ty itemOf(const std::string& auctionId, std::optional<int> status) {
    searchResult_Ty item;
    item.status = status;
    item.yahooUrl = "https://auction.test/jp/auction/" + auctionId;
    item.yahooAuctionId = auctionId;
    item.yahooCondition = 0;
    return item;
}

void writeSearchResult(const std::vector<searchResult_Ty>& items) {
    std::filesystem::create_directories("resultsFolder");
    const auto& headers = searchResultHeaders();
    std::string bytes(BOM);
    bytes += csvRow({headers.begin(), headers.end()});
    for (const auto& item : items) bytes += searchResultRow(item);
    // u8path reads the name as UTF-8 whatever the platform's narrow encoding is.
    writeFileBytes(std::filesystem::u8path("resultsFolder/検索結果.csv"), bytes);
}

// Unlike writeSearchResult(), this writes no header row, so without items the file holds the byte
// order mark alone.
void writeAuctionTemp(const std::vector<searchResult_Ty>& items) {
    std::filesystem::create_directories("tempFolder");
    std::string bytes(BOM);
    for (const auto& item : items) bytes += tempYahooRow(item);
    writeFileBytes(std::filesystem::u8path("tempFolder/ヤフオク中間.csv"), bytes);
}

}  // namespace torineo::test
