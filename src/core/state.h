#pragma once
// Process-wide state. Created once before start-up; tests call resetState()
// between cases.

#include <string>
#include <vector>

#include "core/define_record.h"
#include "core/option_record.h"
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

void resetState();

}  // namespace torineo
