#pragma once
// A seller's own page (profile and the address of the rating page), the
// rating page, and the test of a seller against the rating thresholds.

#include <optional>
#include <string>

#include "records/option_record.h"
#include "records/seller_info.h"

namespace torineo {

// Code of getSellerProfile when an element of the seller page is missing.
inline constexpr int SELLER_PAGE_INCOMPLETE = -1;

struct [[nodiscard]] SellerProfileResult {
    int code = 0;  // 0, the fetch's 91, or SELLER_PAGE_INCOMPLETE
    std::optional<std::string> profile;
    std::optional<std::string> ratingUrl;
};

struct [[nodiscard]] EvaluationResult {
    bool failed = false;
    long long ratingSum = 0;  // 0 when the page does not show it
    double ratingGood = 0.0;  // percent; 0.0 when the page does not show it
};

// Outcomes of checkYahooSellerInfo.
inline constexpr int SELLER_PASSES = 0;
inline constexpr int SELLER_RATING_SUM_LOW = 1;
inline constexpr int SELLER_RATING_GOOD_LOW = 2;
inline constexpr int SELLER_CHECK_FAILED = -1;

// The profile text without line breaks, and the rating page address.
SellerProfileResult getSellerProfile(const std::string& sellerUrl);

// The total rating and the share of good ratings.
EvaluationResult getEvaluation(const std::string& evaUrl);

// Against yahooRatingSum, then yahooRatingGood; a figure equal to its
// threshold passes. An absent threshold is a failure (logged).
int checkYahooSellerInfo(const sellerInfo_Ty& sellerInfo, const option_Ty& options);

}  // namespace torineo
