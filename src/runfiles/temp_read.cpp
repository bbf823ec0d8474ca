#include <algorithm>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/folders.h"
#include "core/paths.h"
#include "records/exec_info.h"
#include "runfiles/output_cutback.h"
#include "runfiles/saved_rows.h"
#include "runfiles/temp_files.h"
#include "runfiles/temp_paths.h"
#include "runfiles/temp_rows.h"
#include "settings/list_tables.h"

namespace torineo {

namespace {

constexpr std::string_view ITEM_LIST_NAME = "検索結果情報";

// Rows past the ones the record counts belong to a save that never reached
// the record; later saves must append right after the counted rows.
void cutAfter(const std::filesystem::path& path, const std::vector<CsvRecord>& rows, std::size_t count) {
    if (!std::filesystem::exists(path) || rows.size() < count) return;
    const std::uintmax_t end = count == 0 ? 0 : rows[count - 1].end;
    if (std::filesystem::file_size(path) > end) std::filesystem::resize_file(path, end);
}

sellerInfo_Ty sharedSeller(const TempSellerFields& fields, std::vector<sellerInfo_Ty>& sellerCache) {
    for (const sellerInfo_Ty& seller : sellerCache) {
        if (seller.yahooSellerName == fields.name) return seller;
    }
    sellerInfo_Ty seller{std::nullopt, fields.name, fields.profile.value_or(""), fields.ratingSum.value_or(0),
                         fields.ratingGood.value_or(0.0)};
    sellerCache.push_back(seller);
    return seller;
}

void readTempYahooInfo(const std::vector<CsvRecord>& rows, std::size_t count, std::vector<searchResult_Ty>& items,
                       std::vector<sellerInfo_Ty>& sellerCache) {
    for (std::size_t i = 0; i < count; ++i) {
        TempYahooItem read = parseTempYahooRow(rows[i].fields);
        if (!read.seller.name.empty()) read.item.yahooSellerInfo = sharedSeller(read.seller, sellerCache);
        items.push_back(read.item);
    }
}

// The candidates still open take their auction IDs again, as their collection
// did; those of written batches are in the table file already, or were given
// back when their item was dropped. Gives false when an add failed (logged).
bool retakeCandidateIds(const std::vector<searchResult_Ty>& items, DistTable& auctionIds) {
    for (const searchResult_Ty& item : items) {
        if (item.yahooAuctionId && !item.status && addDistListTable(item.yahooAuctionId, auctionIds).failed)
            return false;
    }
    return true;
}

// Gives false when the file has more rows than there are items (logged).
bool readTempAmazonInfo(const std::vector<CsvRecord>& rows, std::size_t count, std::vector<searchResult_Ty>& items) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= items.size()) {
            outputErrorLog(11, std::string(ITEM_LIST_NAME), std::nullopt);
            return false;
        }
        applyTempAmazonRow(rows[i].fields, items[i]);
    }
    return true;
}

// The term's items are not all there: collect it again from its first page,
// as if it had just started. Its listings stay where they are, and their
// auction IDs in the table, so those items come back as already taken up
// instead of being listed twice; its search result rows are written again
// whole. No other ID of the term is in the table file (see
// writeRunAuctionIdTable), so none needs to be guessed back.
bool restartTerm(const RunTerm& term, OutputRows written) {
    execInfo_Ty& record = term.record();
    written.result -= record.exitResultRow.value_or(0);
    cutOutputBack(written, term.run.runStart());
    if (std::filesystem::exists(workPath(TEMP_FOLDER))) deleteFolder(fromPath(workPath(TEMP_FOLDER)));
    term.items().clear();
    record.exitYahooPage = record.startYahooPage.value_or(1) - 1;
    record.allResultRow = 0;
    record.exitYahooRow = 0;
    record.exitAmazonRow = 0;
    record.exitResultRow = 0;
    record.subTotalResult = written.result;
    return !writeExecResult(term.run.stcExecInfo).failed;
}

}  // namespace

ReadTempInfoResult readTempInfo(const RunTerm& term, DistTable& auctionIds, std::vector<sellerInfo_Ty>& sellerCache) {
    try {
        const execInfo_Ty& record = term.record();
        const auto collected = static_cast<std::size_t>(std::max(record.allResultRow.value_or(0), 0LL));
        const auto matched = static_cast<std::size_t>(std::max(record.exitAmazonRow.value_or(0), 0LL));
        const OutputRows written = countedOutputRows(term);
        const std::vector<CsvRecord> auctionRows = savedRows(tempYahooPath());
        const std::vector<CsvRecord> amazonRows = savedRows(tempAmazonPath());
        if (auctionRows.size() < collected || amazonRows.size() < matched ||
            record.exitYahooRow.value_or(0) != record.allResultRow.value_or(0))
            return {!restartTerm(term, written), true};
        cutOutputBack(written, term.run.runStart());
        cutAfter(tempYahooPath(), auctionRows, collected);
        cutAfter(tempAmazonPath(), amazonRows, matched);
        readTempYahooInfo(auctionRows, collected, term.items(), sellerCache);
        if (!readTempAmazonInfo(amazonRows, matched, term.items())) return {true, false};
        return {!retakeCandidateIds(term.items(), auctionIds), false};
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
        return {true, false};
    }
}

}  // namespace torineo
