#include <algorithm>
#include <unordered_set>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/folders.h"
#include "core/paths.h"
#include "core/popups.h"
#include "listing/search_result_output.h"
#include "runfiles/output_cutback.h"
#include "runfiles/saved_rows.h"
#include "runfiles/temp_files.h"
#include "runfiles/temp_paths.h"
#include "settings/table_files.h"

namespace torineo {

namespace {

constexpr std::size_t RESULT_STATUS_COLUMN = 0;
constexpr std::size_t RESULT_AUCTION_ID_COLUMN = 20;

void removeIfPresent(const std::filesystem::path& path) {
    if (std::filesystem::exists(path)) std::filesystem::remove(path);
}

// The stamp of the run's listing files, when the run got as far as starting.
std::optional<std::string> runStamp(const SearchRunLists& run) {
    if (!run.runStart() || run.runStart()->empty()) return std::nullopt;
    return listingFileStamp(run.runStart());
}

// Auction IDs of the items that the search result file shows as listed.
std::unordered_set<std::string> listedAuctionIds() {
    std::unordered_set<std::string> ids;
    const std::vector<CsvRecord> rows = savedRows(workPath(RESULTS_FOLDER, SEARCH_NAME));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& fields = rows[i].fields;
        if (fields.size() <= RESULT_AUCTION_ID_COLUMN || !fields[RESULT_STATUS_COLUMN].empty()) continue;
        if (!fields[RESULT_AUCTION_ID_COLUMN].empty()) ids.insert(fields[RESULT_AUCTION_ID_COLUMN]);
    }
    return ids;
}

// The table is to hold what it held before the abandoned run plus the IDs of
// listings that stay: the run's other candidates are released. Those of its
// finished terms were released by the output already; the term that was cut
// off has its candidates in the auction file. False when there was none.
bool releaseAbandonedCandidates(bool listingsStay, DistTable& auctionIds) {
    std::vector<std::string> ids = candidateAuctionIds(savedRows(tempYahooPath()));
    if (ids.empty()) return false;
    if (listingsStay) {
        const std::unordered_set<std::string> listed = listedAuctionIds();
        std::erase_if(ids, [&](const std::string& id) { return listed.contains(id); });
    }
    releaseAuctionIds(ids, auctionIds);
    return true;
}

// A batch cut short left rows past the counts of the term it belongs to;
// they go before anything is kept.
void cutUncountedRows(SearchRunLists& run) {
    for (std::size_t position = 0; position < run.stcExecInfo.size(); ++position) {
        const auto& ended = run.stcExecInfo[position].endDateTime;
        if (!ended || ended->empty()) return cutOutputBack(countedOutputRows({run, position}), run.runStart());
    }
}

bool saveAuctionIdTable(const DistTable& auctionIds) {
    return !writeListTable(AUCTIONID_NAME, auctionIds.entries()).failed;
}

}  // namespace

TempFileResult deleteTempFile(SearchRunLists& run, bool allDelete, bool execDelete) {
    bool failed = false;
    try {
        if (allDelete) {
            if (const auto stamp = runStamp(run)) {
                removeIfPresent(workPath(PRICE_FOLDER, priceRuleFileName(*stamp)));
                removeIfPresent(workPath(RESULTS_FOLDER, newListingFileName(*stamp)));
            }
        }
        if (allDelete || execDelete) {
            removeIfPresent(workPath(RESULTS_FOLDER, EXECRESULT_NAME));
            removeIfPresent(workPath(RESULTS_FOLDER, SEARCH_NAME));
        }
        if (std::filesystem::exists(workPath(TEMP_FOLDER))) deleteFolder(fromPath(workPath(TEMP_FOLDER)));
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        failed = true;
    }
    run.stcSearchResult.clear();
    return {failed};
}

TempFileResult releaseUnlistedCandidates(DistTable& auctionIds) {
    try {
        if (!releaseAbandonedCandidates(true, auctionIds)) return {false};
        return {!saveAuctionIdTable(auctionIds)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

InitTempInfoResult initTempInfo(SearchRunLists& run, DistTable& auctionIds) {
    try {
        const bool listingsStay =
            std::any_of(run.stcExecInfo.begin(), run.stcExecInfo.end(),
                        [](const execInfo_Ty& record) { return record.advertOutputEnt.value_or(0) > 0; });
        cutUncountedRows(run);
        releaseAbandonedCandidates(listingsStay, auctionIds);
        if (!saveAuctionIdTable(auctionIds)) return {true, false};
        if (listingsStay) outputPopup(13);
        if (deleteTempFile(run, !listingsStay, true).failed) return {true, false};
        run.clear();
        return {false, listingsStay};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false};
    }
}

}  // namespace torineo
