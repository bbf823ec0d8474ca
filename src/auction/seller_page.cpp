/*
 * Reads a seller's profile and rating figures from two pages and tests such figures against the
 * thresholds in the options. getSellerProfile yields the rating page's address, which is the kind
 * of address getEvaluation reads; checkYahooSellerInfo fetches nothing and works on a filled
 * seller record. Each reports trouble through its result.
 */
#include "auction/seller_page.h"

#include <cmath>

#include "auction/page_fetch.h"
#include "auction/page_text.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/trim.h"

namespace torineo {

namespace {

// The rating page's link is the second entry of the seller's link list.
constexpr std::size_t RATING_LINK_POSITION = 1;

}  // namespace

SellerProfileResult getSellerProfile(const std::string& sellerUrl) {
    YahooPageResult fetched = getYahooHtml(sellerUrl);
    if (!fetched.page) return {fetched.code, std::nullopt, std::nullopt};
    // Incomplete until the rating link's address is found, so each early return below reports a
    // missing element while keeping a profile already read.
    SellerProfileResult result{SELLER_PAGE_INCOMPLETE, std::nullopt, std::nullopt};
    try {
        const auto seller = fetched.page->first(HtmlQuery("div").classNamed("Seller"));
        if (!seller) return result;
        const auto message = seller->first(HtmlQuery("pre").classNamed("Seller__messageText js-sellerMessage-text"));
        if (!message) return result;
        result.profile = withoutLineBreaks(message->text());

        const auto links = seller->every(HtmlQuery("li").classNamed("Seller__linkItem"));
        // The position counts from 0, so at least two entries are needed.
        if (links.size() <= RATING_LINK_POSITION) return result;
        const auto ratingLink = links[RATING_LINK_POSITION].first(HtmlQuery("a").classNamed("Seller__link"));
        if (!ratingLink) return result;
        result.ratingUrl = ratingLink->attribute("href");
        if (result.ratingUrl) result.code = 0;
        return result;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        result.code = SELLER_PAGE_INCOMPLETE;
        return result;
    }
}

EvaluationResult getEvaluation(const std::string& evaUrl) {
    YahooPageResult fetched = getYahooHtml(evaUrl);
    if (!fetched.page) return {true, 0, 0.0};
    EvaluationResult result;
    try {
        const auto figures = fetched.page->every(HtmlQuery().classNamed("RateAll"));
        if (figures.size() > 0) result.ratingSum = toInteger(trimBlanks(figures[0].text()));
        if (figures.size() > 1) {
            // The percent sign is cut off before the conversion: "98.5%" is read as 98.5.
            const double share = toReal(trimBlanks(replaceAll(figures[1].text(), "%", "")));
            // "inf" would pass any threshold and "nan" fail no comparison.
            if (!std::isfinite(share)) raiseFailure("the good-rating share is no finite number");
            result.ratingGood = share;
        }
        return result;
    } catch (...) {
        // A figure that is no number: the page is not what the site shows.
        result.failed = true;
        // ratingSum may already be set when the second figure fails, so failed has to be looked at
        // before the figures.
        return result;
    }
}

int checkYahooSellerInfo(const sellerInfo_Ty& sellerInfo, const option_Ty& options) {
    try {
        const auto& conditions = options.comdef;
        // Both thresholds must be present before either is compared; a missing one ends in
        // SELLER_CHECK_FAILED even when the other would reject the seller.
        if (!conditions.yahooRatingSum || !conditions.yahooRatingGood)
            raiseFailure("a seller rating threshold is not set");
        if (sellerInfo.yahooRatingSum < *conditions.yahooRatingSum) return SELLER_RATING_SUM_LOW;
        // Reached only with a sufficient sum: thresholds 10 and 95 with a seller at 10 and 94.9
        // give SELLER_RATING_GOOD_LOW.
        if (sellerInfo.yahooRatingGood < *conditions.yahooRatingGood) return SELLER_RATING_GOOD_LOW;
        return SELLER_PASSES;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return SELLER_CHECK_FAILED;
    }
}

}  // namespace torineo
