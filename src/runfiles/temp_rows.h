#pragma once
// One item's row in each intermediate file, and back.

#include <optional>
#include <string>
#include <vector>

#include "records/search_result.h"

namespace torineo {

// Auction file: 29 columns, the item as collected with its seller.
std::string tempYahooRow(const searchResult_Ty& item);
// Marketplace file: 6 columns, the item's match result.
std::string tempAmazonRow(const searchResult_Ty& item);

// The seller columns of an auction row; an empty name stands for no seller.
struct TempSellerFields {
    std::string name;
    std::optional<std::string> profile;
    std::optional<long long> ratingSum;
    std::optional<double> ratingGood;
};

struct TempYahooItem {
    searchResult_Ty item;  // without seller: the reader decides which record it shares
    TempSellerFields seller;
};

// Throw when a column that holds a number does not convert.
TempYahooItem parseTempYahooRow(const std::vector<std::string>& fields);
// Puts the columns of a marketplace row into `item`, replacing status and remark.
void applyTempAmazonRow(const std::vector<std::string>& fields, searchResult_Ty& item);

}  // namespace torineo
