#pragma once
// The two stages of one term as the run drives them. The stages report each
// collected page and each finished item; what is saved then, and in which
// order, is decided here: that order is what lets a killed run resume
// without losing or doubling a row.

#include <cstddef>

#include "auction/collection.h"
#include "marketplace/matching.h"
#include "records/search_run_lists.h"
#include "settings/session.h"

namespace torineo {

// Collects the term's open result pages. After every page the page's items
// go to the auction intermediate file and the records are saved; unless a
// failure was met, the auction-ID table is saved at the end, also after a
// cancel.
CollectionResult collectTerm(const RunTerm& term, Session& session, const YahooBaseUrls& baseUrls);

// What the collection reads of the session, with the run's search addresses.
CollectionSettings collectionSettings(Session& session, const YahooBaseUrls& baseUrls);

// Matches the term's open items, finishing each one (finalProcess). The
// browser sessions it used finish their end in `ending`.
AmazonInfoResult matchTerm(const RunTerm& term, Session& session, EndingSessions& ending);

struct [[nodiscard]] FinalProcessResult {
    bool failed = false;
};

// Finishes item `resultRowPos` of `term`: the result files, then the
// marketplace intermediate file, each written when the item closes a batch.
FinalProcessResult finalProcess(const RunTerm& term, std::size_t resultRowPos, Session& session);

}  // namespace torineo
