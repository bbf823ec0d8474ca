#pragma once
// Reading an auction item's own page and its seller: pictures, description,
// seller record, condition and days to ship, with the blacklist tests that
// belong to the item page.

#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

// Reason codes of getYahooIndInfo and of the filter chain's blacklist tests
// of title and description (texts: outputErrorMsg); 91 when the item page
// was not fetched. The inventory check gives the same codes for the same
// findings.
inline constexpr int ITEM_PASSES = 0;
inline constexpr int REASON_SELLER_NAME = 8;
inline constexpr int REASON_SELLER_DETAILS = 9;
inline constexpr int REASON_DESCRIPTION = 14;
inline constexpr int REASON_TITLE_BLACKLISTED = 15;
inline constexpr int REASON_DESCRIPTION_BLACKLISTED = 16;
inline constexpr int REASON_PROFILE_BLACKLISTED = 17;
inline constexpr int REASON_SELLER_BLACKLISTED = 18;
inline constexpr int REASON_CONDITION = 24;
inline constexpr int REASON_ITEM_PAGE = 30;
inline constexpr int REASON_REGION_TEST = 33;
inline constexpr int REASON_REGION_BLACKLISTED = 34;

struct YahooItemInfo {
    int code = ITEM_PASSES;
    std::vector<std::string> pictures;  // empty without a picture strip
    std::optional<std::string> description;
    std::optional<sellerInfo_Ty> seller;
    int condition = -1;  // index into YAHOO_CONDITION; -1 while undetermined
    std::optional<long long> daysToShip;
};

// What an item page's tests read, and the seller cache every seller read goes into.
struct ItemPageSettings {
    const option_Ty& options;  // days to ship
    const ListTable& blackList1;
    const ListTable& blackList2;
    const ListTable& blackList3;
    std::vector<sellerInfo_Ty>& sellerCache;
};

// Reads the item page, the seller page and the rating page. The first step
// that ends the reading gives its code, with the values gathered so far.
// A seller that reaches the rating step is appended to the seller cache.
YahooItemInfo getYahooIndInfo(const std::string& productUrl, const ItemPageSettings& settings);

}  // namespace torineo
