#pragma once
// What lives for the whole process: the settings read at start-up, the
// tables, the seller cache and the run's base search addresses. A run's own
// lists live in its SearchRunLists. Tests call resetState() between cases.

#include <optional>
#include <string>
#include <vector>

#include "core/define_record.h"
#include "core/option_record.h"
#include "core/seller_info.h"
#include "core/tables.h"

namespace torineo {

extern std::vector<std::string> stcExtractOrderMenu;
extern std::vector<std::string> stcBidFilterMenu;
extern std::vector<std::string> stcPromptFilterMenu;

extern define_Ty stcDefineIni;

extern option_Ty stcOption;
// Items taken from each auction result page; 0 or less means no limit.
extern long long stcYahooStopNo;

extern ListTable stcBlackList1;      // words barred from titles, descriptions and seller profiles
extern ListTable stcBlackList2;      // seller names
extern ListTable stcBlackList3;      // ship-from regions
extern ListTable stcDesKeyword;      // texts cut out of titles to form the marketplace keyword
extern DistTable stcAuctionIdTable;  // auction IDs already taken up
extern DistTable stcAsinTable;       // ASINs of the current listings

// Every seller read from an item page, for the life of the process; the
// inventory check uses it as its seller cache.
extern std::vector<sellerInfo_Ty> stcSellerInfo;

// The auction site's search addresses with the options' page size, condition
// set and sort order filled in; term and page offset stay open. Absent until
// createBaseYahooUrl builds them, which stands for the raw template.
extern std::optional<std::string> stcBaseYahooSellerUrl;
extern std::optional<std::string> stcBaseYahooKeywordUrl;

// Everything above back to how the process starts, and the site addresses
// read again on their next use.
void resetState();

}  // namespace torineo
