/*
 * Defines the process-wide settings, tables, seller cache and base search addresses as plain
 * globals, and resetState() returns them to their starting values between test cases.
 */
#include "core/state.h"

#include "core/constants.h"
#include "core/site_addresses.h"

namespace torineo {

std::vector<std::string> stcExtractOrderMenu(YAHOO_EXTRACT_ORDER_DEFINE.begin(), YAHOO_EXTRACT_ORDER_DEFINE.end());
std::vector<std::string> stcBidFilterMenu(YAHOO_BID_FILTER_DEFINE.begin(), YAHOO_BID_FILTER_DEFINE.end());
std::vector<std::string> stcPromptFilterMenu(YAHOO_PROMPT_FILTER_DEFINE.begin(), YAHOO_PROMPT_FILTER_DEFINE.end());

define_Ty stcDefineIni = defaultDefineRecord();

option_Ty stcOption;
long long stcYahooStopNo = 0;

ListTable stcBlackList1;
ListTable stcBlackList2;
ListTable stcBlackList3;
ListTable stcDesKeyword;
DistTable stcAuctionIdTable;
DistTable stcAsinTable;

std::vector<sellerInfo_Ty> stcSellerInfo;

std::optional<std::string> stcBaseYahooSellerUrl;
std::optional<std::string> stcBaseYahooKeywordUrl;

// A new global that a run changes needs its own line here, or its value carries over into the next
// case.
void resetState() {
    stcDefineIni = defaultDefineRecord();
    stcOption = option_Ty{};
    stcYahooStopNo = 0;
    stcBlackList1.clear();
    stcBlackList2.clear();
    stcBlackList3.clear();
    stcDesKeyword.clear();
    stcAuctionIdTable.clear();
    stcAsinTable.clear();
    stcSellerInfo.clear();
    stcBaseYahooSellerUrl.reset();
    stcBaseYahooKeywordUrl.reset();
    // These addresses are kept in another file; dropping them makes the next siteAddresses() call
    // read the settings file again.
    forgetSiteAddresses();
}

}  // namespace torineo
