#pragma once
// Taking the auction IDs of dropped items back out of the auction-ID table,
// so that a later run may take those auctions up again.

#include "core/search_result.h"

namespace torineo {

// Removes the auction ID of an item that has a status (a dropped item) from
// stcAuctionIdTable, except for an item dropped because its ID was already
// there (it belongs to an earlier listing). True when the table lost an entry.
bool releaseDroppedAuctionId(const searchResult_Ty& item);

struct InitAuctionIdResult {
    bool failed = false;
};

// Releases the IDs of every dropped item of stcSearchResult and saves the
// auction-ID file when the table changed. The save runs also after a failure
// in the loop, so the file matches the IDs released so far; the result is
// failed when either step failed.
InitAuctionIdResult initAuctionId();

}  // namespace torineo
