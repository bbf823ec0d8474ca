#pragma once
// Collecting one search term of a run: its auction result pages, entry by
// entry, into the item list. The run is told after every page, so that it
// can save the page and an interrupted run resumes at the next one.

#include <functional>

#include "auction/collection_settings.h"
#include "records/search_run_lists.h"

namespace torineo {

struct [[nodiscard]] CollectionResult {
    bool failed = false;
    bool cancelled = false;  // the user confirmed a cancel between two entries
};

// The run's answer to a collected page: false when it could not keep it
// (logged), which ends the collection with failure.
using PageCollected = std::function<bool()>;

// Reads result pages exitYahooPage .. endYahooPage-1 (indices from 0) of
// `term`, appending one record per handled entry to the item list, at most
// `stopCount` a page when above 0. After every page it advances
// exitYahooPage and allResultRow of the term's record and reports the page.
// The site having no further page, or refusing access, ends the term without
// failure. A cancel takes the items of the page it cut short back out, with
// the auction IDs they took.
CollectionResult getYahooInfo(const RunTerm& term, long long stopCount, const CollectionSettings& settings,
                              const PageCollected& pageCollected);

}  // namespace torineo
