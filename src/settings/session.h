#pragma once
// What lives for the whole process: the settings read at start-up, the
// tables and the seller cache. Start-up owns the one session and hands it
// down; a stage is given the parts it reads. Tests build their own.

#include <vector>

#include "records/define_record.h"
#include "records/option_record.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

struct Session {
    define_Ty stcDefineIni = defaultDefineRecord();

    option_Ty stcOption;
    // Items taken from each auction result page; 0 or less means no limit.
    long long stcYahooStopNo = 0;

    ListTable stcBlackList1;      // words barred from titles, descriptions and seller profiles
    ListTable stcBlackList2;      // seller names
    ListTable stcBlackList3;      // ship-from regions
    ListTable stcDesKeyword;      // texts cut out of titles to form the marketplace keyword
    DistTable stcAuctionIdTable;  // auction IDs already taken up
    DistTable stcAsinTable;       // ASINs of the current listings

    // Every seller read from an item page, for the life of the process; the
    // inventory check uses it as its seller cache.
    std::vector<sellerInfo_Ty> stcSellerInfo;
};

}  // namespace torineo
