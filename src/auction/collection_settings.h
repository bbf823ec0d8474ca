#pragma once
// What the collection of a term reads, and the process-wide records it adds
// to: the auction IDs its candidates take up and the sellers it reads.

#include <vector>

#include "auction/item_page.h"
#include "auction/search_address.h"
#include "records/option_record.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

struct CollectionSettings {
    const option_Ty& options;
    const YahooBaseUrls& baseUrls;
    const ListTable& blackList1;  // words barred from titles, descriptions and seller profiles
    const ListTable& blackList2;  // seller names
    const ListTable& blackList3;  // ship-from regions
    const ListTable& desKeyword;  // texts cut out of titles to form the marketplace keyword
    DistTable& auctionIds;
    std::vector<sellerInfo_Ty>& sellerCache;

    ItemPageSettings itemPage() const { return {options, blackList1, blackList2, blackList3, sellerCache}; }
};

}  // namespace torineo
