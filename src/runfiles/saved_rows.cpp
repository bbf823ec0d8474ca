/*
 * Reads the complete rows of a saved file, picks the auction IDs of its candidates and takes such
 * IDs out of the ID table. The functions chain in that order, but each works alone on what it is
 * handed. The table changes only in memory; the returned flag tells the caller whether it did.
 */
#include "runfiles/saved_rows.h"

#include <algorithm>

#include "core/failure.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "core/text_file.h"
#include "runfiles/temp_rows.h"

namespace torineo {

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
}

std::vector<CsvRecord> savedRows(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return {};
    const std::string bytes = readWholeFile(path);
    const std::size_t start = bytes.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    std::vector<CsvRecord> rows = readCsvRecords(std::string_view(bytes).substr(start));
    if (!rows.empty() && !rows.back().terminated) rows.pop_back();
    const std::size_t end = rows.empty() ? 0 : rows.back().end;
    // A save cut short may end inside a character; only the complete rows count.
    if (!decodeUtf8(std::string_view(bytes).substr(start, end)))
        raiseFailure(fromPath(path) + " holds bytes that are no UTF-8");
    // Offsets so far count from behind the mark; with its 3 bytes added, a row ending at 10 ends
    // at 13 in the file.
    for (CsvRecord& row : rows) row.end += start;
    return rows;
}

std::vector<std::string> candidateAuctionIds(const std::vector<CsvRecord>& rows) {
    std::vector<std::string> ids;
    for (const CsvRecord& row : rows) {
        const searchResult_Ty item = parseTempYahooRow(row.fields).item;
        // An item with a status was dropped, so its ID is not reported.
        if (!item.status && item.yahooAuctionId) ids.push_back(*item.yahooAuctionId);
    }
    return ids;
}

bool releaseAuctionIds(const std::vector<std::string>& ids, DistTable& auctionIds) {
    bool changed = false;
    for (const std::string& id : ids) {
        const auto& entries = auctionIds.entries();
        const auto found = std::find(entries.begin(), entries.end(), id);
        // An ID not in the table is passed over, so duplicates in `ids` do no harm.
        if (found == entries.end()) continue;
        auctionIds.removeRow(static_cast<std::size_t>(found - entries.begin()));
        changed = true;
    }
    return changed;
}

}  // namespace torineo
