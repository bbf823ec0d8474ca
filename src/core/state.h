#pragma once
// Process-wide state. Created once before start-up; tests call resetState()
// between cases.

#include <string>
#include <vector>

#include "core/define_record.h"
#include "core/exec_info.h"
#include "core/option_record.h"
#include "core/search_result.h"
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

// The search terms of the run and their execution records, kept parallel.
extern std::vector<std::string> stcGetInfo;
extern std::vector<execInfo_Ty> stcExecInfo;
// The items of the search term being run; the position is the row number.
extern std::vector<searchResult_Ty> stcSearchResult;

// Every seller read from an item page, for the life of the process; the
// inventory check uses it as its seller cache.
extern std::vector<sellerInfo_Ty> stcSellerInfo;

void resetState();

}  // namespace torineo
