#pragma once
// Preparing a run and running its terms through the auction and marketplace
// stages, saving the execution records after every step.

#include <cstddef>

#include "auction/search_address.h"
#include "marketplace/matching.h"
#include "records/search_run_lists.h"
#include "settings/session.h"

namespace torineo {

struct [[nodiscard]] InitExecInfoResult {
    bool failed = false;
};

// One fresh record per search term of `run`, with the session's start and
// end pages; reloads the session's auction-ID table and
// removes the previous run's record file, search result file and
// intermediate files.
InitExecInfoResult initExecInfo(SearchRunLists& run, Session& session);

struct [[nodiscard]] SearchResultRunResult {
    bool failed = false;
    bool cancelled = false;
};

// Runs the terms of `run` from record `startRowPos` to the last. After a
// cancel the auction IDs of the cut-off term's dropped items are released.
// The item list is empty on return. `baseUrls` are the search addresses the
// run was started with. The terms' browsers finish their end in `ending`, a
// term's while the next term runs.
SearchResultRunResult getSearchResult(SearchRunLists& run, std::size_t startRowPos, Session& session,
                                      const YahooBaseUrls& baseUrls, EndingSessions& ending);

}  // namespace torineo
