#pragma once
// Collecting one search term of a run: its auction result pages, entry by
// entry, into the item list, saved after every page so that an interrupted
// run resumes at the next page.

#include <cstddef>

namespace torineo {

struct [[nodiscard]] CollectionResult {
    bool failed = false;
    bool cancelled = false;  // the user confirmed a cancel between two entries
};

// Reads result pages exitYahooPage .. endYahooPage-1 (indices from 0) of the
// term at `startRowPos` of stcGetInfo, appending one record per handled entry
// to stcSearchResult. After every page it advances exitYahooPage and
// allResultRow of the term's record in stcExecInfo and saves the page's items
// (writeTempYahooInfo). The site having no further page, or refusing access,
// ends the term without failure. Unless a failure was met, the auction-ID
// table is saved at the end, also after a cancel; a cancel first takes the
// items of the page it cut short back out, with the auction IDs they took.
CollectionResult getYahooInfo(std::size_t startRowPos);

}  // namespace torineo
