#pragma once
// An auction seller as read from the item, seller and rating pages.

#include <optional>
#include <string>

namespace torineo {

struct sellerInfo_Ty {
    // Absent in records made by the item-page reader; the inventory check sets 0 or 17.
    std::optional<int> status;
    std::string yahooSellerName;  // without "さん", ideographic spaces and blanks
    std::string yahooProfile;     // without line breaks
    long long yahooRatingSum = 0;
    double yahooRatingGood = 0.0;  // percent
};

}  // namespace torineo
