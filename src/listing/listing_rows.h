#pragma once
// One item's row in each of the three output files, as the bytes written.

#include <string>
#include <vector>

#include "listing/prices.h"
#include "records/search_result.h"

namespace torineo {

// Search result file: 33 comma-separated fields, UTF-8, CR LF.
std::string searchResultRow(const searchResult_Ty& item);

// "ANY_" + auction ID. Throws for an item without an auction ID.
std::string listingSku(const searchResult_Ty& item);

// New-listing file: every one of the 193 columns followed by a tab, CR LF,
// in cp932. The keyword fields and the listing comment lose characters that
// cp932 cannot represent; image addresses get them percent-encoded. A tab or
// a line break in a value is written as a blank. Throws for a condition
// outside the comment list, or a SKU that cp932 cannot hold.
std::string newListingRow(const searchResult_Ty& item, const ListingPrices& prices,
                          const std::vector<std::string>& yahooComment);

// Price-rule file: 7 fields each followed by a tab, CR LF, UTF-8.
std::string priceRuleRow(const std::string& sku, const ListingPrices& prices);

}  // namespace torineo
