#include "runfiles/output_cutback.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/constants.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "listing/search_result_output.h"
#include "runfiles/csv_records.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t SEARCH_RESULT_HEADER_ROWS = 1;
constexpr std::size_t LISTING_HEADER_LINES = 3;

// A file without its whole header was created by a batch cut short: it goes,
// and the batch written again creates it with its header.
void cutAt(const std::filesystem::path& path, std::size_t end, bool headerWhole) {
    if (!headerWhole) {
        std::filesystem::remove(path);
    } else if (std::filesystem::file_size(path) > end) {
        std::filesystem::resize_file(path, end);
    }
}

// The search result file: quoted fields may hold line breaks, so its rows
// are its CSV records.
void cutSearchResult(long long rows) {
    const std::filesystem::path path = workPath(RESULTS_FOLDER, SEARCH_NAME);
    if (!std::filesystem::exists(path)) return;
    const std::string bytes = readWholeFile(path);
    const std::size_t start = bytes.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    std::vector<CsvRecord> records = readCsvRecords(std::string_view(bytes).substr(start));
    if (!records.empty() && !records.back().terminated) records.pop_back();
    const std::size_t keep = std::min(SEARCH_RESULT_HEADER_ROWS + static_cast<std::size_t>(rows), records.size());
    cutAt(path, keep > 0 ? start + records[keep - 1].end : 0, keep >= SEARCH_RESULT_HEADER_ROWS);
}

// The tab-separated listing files: one row a line. A file with fewer rows
// loses only a line cut short at its end.
void cutLines(const std::filesystem::path& path, long long rows) {
    if (!std::filesystem::exists(path)) return;
    const std::string bytes = readWholeFile(path);
    std::size_t end = 0;
    std::size_t kept = 0;
    for (; kept < LISTING_HEADER_LINES + static_cast<std::size_t>(rows); ++kept) {
        const std::size_t newline = bytes.find('\n', end);
        if (newline == std::string::npos) break;
        end = newline + 1;
    }
    cutAt(path, end, kept >= LISTING_HEADER_LINES);
}

}  // namespace

OutputRows countedOutputRows(const RunTerm& term) {
    OutputRows rows;
    if (const execInfo_Ty* previous = term.previous()) {
        rows = {previous->subTotalResult.value_or(0), previous->subTotalAdvert.value_or(0),
                previous->subTotalPrice.value_or(0)};
    }
    const execInfo_Ty& record = term.record();
    rows.result += record.exitResultRow.value_or(0);
    rows.advert += record.advertOutputEnt.value_or(0);
    rows.price += record.priceOutputEnt.value_or(0);
    return rows;
}

void cutOutputBack(const OutputRows& rows, const std::optional<std::string>& runStart) {
    cutSearchResult(rows.result);
    const std::string stamp = listingFileStamp(runStart);
    cutLines(workPath(RESULTS_FOLDER, newListingFileName(stamp)), rows.advert);
    cutLines(workPath(PRICE_FOLDER, priceRuleFileName(stamp)), rows.price);
}

}  // namespace torineo
