#pragma once
// One auction item of the search term being run, from collection to output.
// Its position in stcSearchResult is the row number that the execution
// records count in.

#include <optional>
#include <string>
#include <vector>

#include "records/seller_info.h"

namespace torineo {

// The reason code of an item whose auction ID was already in the auction-ID
// table when it was collected: the ID belongs to an earlier listing.
inline constexpr int REASON_AUCTION_ID_TAKEN = 19;

struct searchResult_Ty {
    // Absent while the item is a candidate and when it is listed; otherwise
    // the reason code of the drop.
    std::optional<int> status;
    std::optional<std::string> yahooName;
    std::optional<std::string> yahooDesItem;
    std::string yahooUrl;
    std::optional<std::string> yahooPicUrl;  // without its query part
    std::vector<std::string> yahooSubPicUrl;
    std::optional<long long> yahooCurPrice;  // yen
    std::optional<long long> yahooDecPrice;  // yen
    // The price the listing is priced from: the current price, else the
    // buy-it-now price.
    std::optional<long long> yahooPrice;
    std::optional<std::string> yahooPostage;
    std::optional<long long> yahooBidEntry;
    std::optional<std::string> yahooRemainingTime;
    std::optional<std::string> yahooSender;  // never filled
    std::optional<std::string> yahooAuctionId;
    int yahooCondition = -1;  // index into YAHOO_CONDITION; -1 while undetermined
    std::optional<long long> yahooDaysToShip;
    std::optional<sellerInfo_Ty> yahooSellerInfo;
    std::optional<std::string> amazonKeyword;
    std::optional<std::string> amazonName;
    std::optional<std::string> amazonUrl;
    std::optional<std::string> amazonPicUrl;
    std::optional<double> picRate;  // percent
    std::optional<std::string> remark;
};

}  // namespace torineo
