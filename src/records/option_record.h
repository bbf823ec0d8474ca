#pragma once
// The user options of the search and the listing output, held in stcOption.

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torineo {

// A value handed to the options, or held in a cell of the price table or the
// deficit stopper: a converted number, or the text as an editor took it (the
// price arithmetic converts cells before use).
using OptionValue = std::variant<long long, double, std::string>;

// Lower auction price, upper auction price, magnification, addition.
using PriceRow = std::array<OptionValue, 4>;
// Start amount, percentage, shipping.
using StopperRow = std::array<OptionValue, 3>;

inline constexpr std::size_t DEF_STOPPER_MAX_ROWS = 8;
inline constexpr std::size_t YAHOO_COMMENT_COUNT = 6;

// Search conditions.
struct comdef_Ty {
    std::optional<long long> yahooStartPageNum;
    std::optional<long long> yahooEndPageNum;
    std::optional<long long> yahooMinPrice;  // yen
    std::optional<long long> yahooRatingSum;
    std::optional<double> yahooRatingGood;  // percent
    std::optional<double> yahooBoundary;    // percent of the buy-it-now price
    std::optional<std::string> yahooExtractOrder;
    std::optional<std::string> yahooBidFilter;
    std::optional<std::string> yahooPromptFilter;
    std::optional<long long> yahooRemainingTime;  // days
    std::optional<long long> amazonPageNum;
    std::optional<double> picRate;  // percent
};

// Price items: kept, edited and written; no price computation reads them.
struct pricItem_Ty {
    std::optional<long long> priceMult;  // percent
    std::optional<long long> point;      // percent
};

struct option_Ty {
    comdef_Ty comdef;
    pricItem_Ty pricItem;
    std::vector<PriceRow> priceTable;
    std::vector<StopperRow> defStopper;
    // One comment per auction item condition, in the order of YAHOO_CONDITION.
    std::vector<std::string> yahooComment;
    // Days to ship for the shipping times 1-2, 2-3 and 3-7 days.
    std::vector<long long> daysToShip;
    std::optional<long long> amazonTempFileNum;
    std::optional<long long> networkErrRetryCount;
    std::optional<long long> networkErrRetryTime;  // seconds
    long long yahooDriverCount = 0;
    long long yahooDriverTimmer = 0;
    long long amazonDriverCount = 0;
    long long amazonDriverTimmer = 0;  // seconds
};

}  // namespace torineo
