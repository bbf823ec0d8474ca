#pragma once
// One entry of an auction result page: its item page and seller, and the
// chain of filters that keeps the item as a candidate or drops it with a
// reason code.

#include "auction/collection_settings.h"
#include "core/html.h"
#include "records/search_result.h"

namespace torineo {

// Reason codes set by the filter chain (texts: outputErrorMsg). The codes of
// the item page (item_page.h) come through as they are; an entry that shows
// no auction ID is dropped with REASON_ITEM_PAGE.
inline constexpr int REASON_HAS_BIDS = 20;
inline constexpr int REASON_NO_BIDS = 21;
inline constexpr int REASON_PRICE_TOO_LOW = 22;
inline constexpr int REASON_TOO_MANY_DAYS_LEFT = 26;
inline constexpr int REASON_BELOW_BOUNDARY = 27;
inline constexpr int REASON_CURRENT_PRICE_ONLY = 28;
inline constexpr int REASON_POSTAGE_ON_DELIVERY = 29;
inline constexpr int REASON_RATING_SUM_LOW = 31;
inline constexpr int REASON_RATING_GOOD_LOW = 32;

struct [[nodiscard]] YahooEntryResult {
    // A blacklist test, the seller test or the auction-ID add failed: the
    // collection ends with error 91 and the item is not kept.
    bool failed = false;
    searchResult_Ty item;
};

// Reads the entry's item page and seller (getYahooIndInfo) and runs the
// item through the filters in their fixed order; every stage after the item
// page runs only while the item is still a candidate. A candidate's auction
// ID is added to the auction-ID table. Throws for an entry laid out otherwise
// than the site's own (a missing bid or time-left element, a price or day
// count that is no number).
YahooEntryResult filterYahooEntry(const HtmlElement& entry, const CollectionSettings& settings);

}  // namespace torineo
