#pragma once
// Taking the auction IDs of dropped items back out of the auction-ID table,
// so that a later run may take those auctions up again.

#include <cstddef>
#include <vector>

#include "records/search_result.h"
#include "records/tables.h"

namespace torineo {

// Removes the auction ID of an item that has a status (a dropped item) from
// `auctionIds`, except for an item dropped because its ID was already there
// (it belongs to an earlier listing). True when the table lost an entry.
bool releaseDroppedAuctionId(const searchResult_Ty& item, DistTable& auctionIds);

struct [[nodiscard]] InitAuctionIdResult {
    bool failed = false;
};

// Releases the IDs of every dropped item of the term's `items` and, when the
// table changed, saves the auction-ID file (as writeRunAuctionIdTable, with
// the first `committedRows` items written). The save runs also after a
// failure in the loop, so the file matches the IDs released so far; the
// result is failed when either step failed.
InitAuctionIdResult initAuctionId(const std::vector<searchResult_Ty>& items, std::size_t committedRows,
                                  DistTable& auctionIds);

struct [[nodiscard]] RunAuctionIdTableResult {
    bool failed = false;
};

// Saves the auction-ID table as the run's files stand: the term's `items`
// from row `committedRows` on are not written to any output
// file yet, so the IDs those candidates took stay out of the file until their
// batch is written. Whatever kills the run, the file then holds the IDs it
// held before plus those of written listings, and nothing a resume or a new
// run would have to guess back.
[[nodiscard]] RunAuctionIdTableResult writeRunAuctionIdTable(const std::vector<searchResult_Ty>& items,
                                                             std::size_t committedRows, const DistTable& auctionIds);

}  // namespace torineo
