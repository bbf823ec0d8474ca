#include "settings/auction_id_release.h"

#include <algorithm>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/state.h"
#include "settings/table_files.h"

namespace torineo {

bool releaseDroppedAuctionId(const searchResult_Ty& item) {
    if (!item.status || !item.yahooAuctionId) return false;
    // That ID was in the table before this run: it belongs to a listing.
    if (*item.status == REASON_AUCTION_ID_TAKEN) return false;
    const auto& entries = stcAuctionIdTable.entries();
    const auto found = std::find(entries.begin(), entries.end(), *item.yahooAuctionId);
    if (found == entries.end()) return false;
    stcAuctionIdTable.removeRow(static_cast<std::size_t>(found - entries.begin()));
    return true;
}

InitAuctionIdResult initAuctionId() {
    bool failed = false;
    bool changed = false;
    try {
        for (const searchResult_Ty& item : stcSearchResult) changed = releaseDroppedAuctionId(item) || changed;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        failed = true;
    }
    if (changed && writeListTable(AUCTIONID_NAME, stcAuctionIdTable.entries()).failed) failed = true;
    return {failed};
}

}  // namespace torineo
