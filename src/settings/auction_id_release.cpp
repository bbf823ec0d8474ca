/*
 * Takes the auction IDs of items that ended with a status out of the table and writes the table to
 * its file. initAuctionId releases the IDs item by item and writes only when a row went. The
 * written copy also leaves out IDs of uncommitted items still without a status, while the table in
 * memory keeps them.
 */
#include "settings/auction_id_release.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/constants.h"
#include "core/error_log.h"
#include "settings/table_files.h"

namespace torineo {

bool releaseDroppedAuctionId(const searchResult_Ty& item, DistTable& auctionIds) {
    if (!item.status || !item.yahooAuctionId) return false;
    // That ID was in the table before this run: it belongs to a listing.
    if (*item.status == REASON_AUCTION_ID_TAKEN) return false;
    const auto& entries = auctionIds.entries();
    const auto found = std::find(entries.begin(), entries.end(), *item.yahooAuctionId);
    if (found == entries.end()) return false;
    // The distance from the start is the row number: a match on the third entry removes row 2.
    auctionIds.removeRow(static_cast<std::size_t>(found - entries.begin()));
    return true;
}

InitAuctionIdResult initAuctionId(const std::vector<searchResult_Ty>& items, std::size_t committedRows,
                                  DistTable& auctionIds) {
    bool failed = false;
    bool changed = false;
    try {
        // The release stands left of ||, so it runs for every item; the other way round it would
        // stop after the first success.
        for (const searchResult_Ty& item : items) changed = releaseDroppedAuctionId(item, auctionIds) || changed;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        failed = true;
    }
    // Outside the try, so releases made before an exception still reach the file.
    if (changed && writeRunAuctionIdTable(items, committedRows, auctionIds).failed) failed = true;
    return {failed};
}

RunAuctionIdTableResult writeRunAuctionIdTable(const std::vector<searchResult_Ty>& items, std::size_t committedRows,
                                               const DistTable& auctionIds) {
    try {
        std::unordered_set<std::string> pending;
        // With committedRows 2 and five items, rows 2 to 4 are examined. A value at or past the
        // item count holds nothing back.
        for (std::size_t row = committedRows; row < items.size(); ++row) {
            const searchResult_Ty& item = items[row];
            if (!item.status && item.yahooAuctionId) pending.insert(*item.yahooAuctionId);
        }
        std::vector<std::string> entries;
        for (const std::string& entry : auctionIds.entries()) {
            if (!pending.contains(entry)) entries.push_back(entry);
        }
        return {writeListTable(AUCTIONID_NAME, entries).failed};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
