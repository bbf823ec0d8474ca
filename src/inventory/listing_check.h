#pragma once
// The status check of one listing: its auction's item page and seller
// decide whether the listing is deleted, restocked or left alone, and at
// which price.

#include <string>
#include <vector>

#include "auction/item_page.h"
#include "core/html.h"
#include "inventory/invent_record.h"
#include "records/option_record.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

// What the check reads besides the page: options and tables of the run.
struct ListingCheckSettings {
    const std::vector<PriceRow>& priceTable;
    const std::vector<long long>& daysToShip;  // for 1-2, 2-3 and 3-7 days
    const ListTable& blackList1;               // titles, descriptions, seller profiles
    const ListTable& blackList2;               // seller names
};

// Reason codes the check sets besides those of the item page (item_page.h;
// texts: outputErrorMsg).
inline constexpr int REASON_RESTOCK = 10;
inline constexpr int REASON_ENDED = 11;
inline constexpr int REASON_NOT_FOUND = 12;
inline constexpr int REASON_NO_ITEM_PAGE = 13;
inline constexpr int REASON_UNKNOWN_SHIPPING = 25;

enum class ListingOutcome { Checked, AccessLimit };

struct ListingCheck {
    ListingOutcome outcome = ListingOutcome::Checked;
    inventURL_Ty record;  // as the check leaves it; unchanged at the access limit
};

// Fetches the auction of `record` and decides it. Sellers read here are
// appended to `sellerCache`; a seller found there is not fetched again.
// Throws on a page that cannot be understood (a missing price block, an
// amount that is no number).
ListingCheck checkListing(const inventURL_Ty& record, const ListingCheckSettings& settings,
                          std::vector<sellerInfo_Ty>& sellerCache);

// The decision on an item page that was fetched: the part of checkListing
// after the fetch.
void decideOnItemPage(const HtmlDocument& page, inventURL_Ty& record, const ListingCheckSettings& settings,
                      std::vector<sellerInfo_Ty>& sellerCache);

}  // namespace torineo
