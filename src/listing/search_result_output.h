#pragma once
// The batch writer of a search run: the search result file, the new-listing
// file and the price-rule file, the auction IDs of dropped items, and the
// output counters of the term's execution record. The record itself is saved
// once per batch by the marketplace intermediate file's writer, which runs
// right after: that one save is the point at which the batch counts.

#include <cstddef>
#include <optional>
#include <string>

#include "records/option_record.h"
#include "records/search_run_lists.h"
#include "records/tables.h"

namespace torineo {

struct [[nodiscard]] OutputSearchResultResult {
    bool failed = false;
};

// Called once per finished item (row `getRowPos` of the item list) of
// `term`. Writes the rows from the term's exitAmazonRow up to this one when
// the batch is complete: every amazonTempFileNum rows of `options` and after
// the term's last row. Otherwise writes nothing. A written dropped item gives
// its auction ID back to `auctionIds`, and the table is saved with the batch.
OutputSearchResultResult outputSearchResult(const RunTerm& term, std::size_t getRowPos, const option_Ty& options,
                                            DistTable& auctionIds);

// The 14-digit stamp of the run's listing files: the run's start time
// without separators, or the current local time when it has none.
std::string listingFileStamp(const std::optional<std::string>& runStart);

// "Amazon新規_<stamp>.txt" and "価格改定_<stamp>.txt".
std::string newListingFileName(const std::string& stamp);
std::string priceRuleFileName(const std::string& stamp);

}  // namespace torineo
