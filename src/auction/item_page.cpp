/*
 * Fetches an item's page and fills one YahooItemInfo from it in fixed steps: pictures,
 * description, seller, then the details block. Each step that can drop the item returns a reason
 * code, and the first one other than ITEM_PASSES ends the reading with the earlier values kept.
 * The seller step fetches the profile and rating pages as well and adds the seller to the shared
 * cache. Exceptions from these steps become REASON_ITEM_PAGE, so they never reach the caller.
 */
#include "auction/item_page.h"

#include <array>

#include "auction/page_fetch.h"
#include "auction/page_text.h"
#include "auction/seller_page.h"
#include "core/constants.h"
#include "core/failure.h"
#include "settings/list_tables.h"

namespace torineo {

namespace {

// A class missing from the page has a different effect for each part: no strip means no pictures,
// no description or seller name gives that part's reason code, and unmatched detail names leave
// the condition undetermined, which gives REASON_CONDITION.
constexpr std::string_view PICTURE_STRIP_CLASS = "sc-7f8d3a42-8 iJNslx slick-dots";
constexpr std::string_view DESCRIPTION_CLASS = "sc-e313d5a2-1 bbFyIJ";
constexpr std::string_view SELLER_NAME_CLASS = "sc-7f092fc9-12 konYbX";
constexpr std::string_view DETAILS_ID = "itemInfo";
constexpr std::string_view DETAIL_NAME_CLASS = "sc-692d621-0 kuVKEG";
constexpr std::string_view DETAIL_VALUE_CLASS = "sc-692d621-1 czQQLT";

constexpr std::string_view CONDITION_ROW = "商品の状態";
constexpr std::string_view SHIPPING_ROW = "発送までの日数";
constexpr std::string_view REGION_ROW = "発送元の地域";
constexpr std::string_view USED = "中古";
constexpr int USED_CONDITION = 2;
// Shipping times, in the order of the daysToShip option.
constexpr std::array<std::string_view, 3> SHIPPING_TIMES = {"1～2日", "2～3日", "3～7日"};
// Index into the daysToShip option, used when the page states none of the times above.
constexpr std::size_t SLOWEST_SHIPPING = 2;

std::vector<std::string> picturesOf(const HtmlDocument& page) {
    std::vector<std::string> pictures;
    const auto strip = page.first(HtmlQuery("div").classNamed(std::string(PICTURE_STRIP_CLASS)));
    if (!strip) return pictures;
    for (const HtmlElement& image : strip->every(HtmlQuery("img"))) {
        if (auto source = image.attribute("src")) pictures.push_back(*source);
    }
    return pictures;
}

// Steps from the seller's name to the seller record; 0 when the seller passes.
int readSeller(const HtmlDocument& page, const ItemPageSettings& settings, YahooItemInfo& info) {
    const auto nameElement = page.first(HtmlQuery("span").classNamed(std::string(SELLER_NAME_CLASS)));
    if (!nameElement) return REASON_SELLER_NAME;
    const std::string name = tidySellerName(nameElement->text());

    // Tested before the seller's pages are fetched, so a barred seller costs no further requests.
    const TableSearchResult blacklisted = searchListTable(name, settings.blackList2);
    if (blacklisted.failed) return REASON_SELLER_NAME;
    if (blacklisted.found) return REASON_SELLER_BLACKLISTED;

    // A name without a link throws and ends as REASON_ITEM_PAGE, while a link without an address
    // gives REASON_SELLER_DETAILS.
    const auto link = nameElement->first(HtmlQuery("a"));
    if (!link) raiseFailure("the seller's name carries no link");
    const std::optional<std::string> sellerUrl = link->attribute("href");
    if (!sellerUrl || sellerUrl->empty()) return REASON_SELLER_DETAILS;

    const SellerProfileResult profile = getSellerProfile(*sellerUrl);
    // The profile and the rating address are dereferenced below without a test of their own, so
    // this relies on code 0 meaning that both are set.
    if (profile.code != 0) return REASON_SELLER_DETAILS;
    const TableSearchResult profileBlacklisted = searchListTableNear(profile.profile, settings.blackList1);
    if (profileBlacklisted.failed) return REASON_SELLER_DETAILS;
    if (profileBlacklisted.found) return REASON_PROFILE_BLACKLISTED;

    const EvaluationResult ratings = getEvaluation(*profile.ratingUrl);
    if (ratings.failed) return REASON_SELLER_DETAILS;

    settings.sellerCache.push_back({std::nullopt, name, *profile.profile, ratings.ratingSum, ratings.ratingGood});
    // A copy, so later growth of the cache can't invalidate it. The cache entry stays even if the
    // details block then drops the item.
    info.seller = settings.sellerCache.back();
    return ITEM_PASSES;
}

// The bare word for used goods is mapped to its fixed index before the table is searched. A text
// that matches nothing gives no index, and the caller keeps -1.
std::optional<int> conditionIndex(const std::string& value) {
    if (value == USED) return USED_CONDITION;
    for (std::size_t index = 0; index < YAHOO_CONDITION.size(); ++index) {
        if (value == YAHOO_CONDITION[index]) return static_cast<int>(index);
    }
    return std::nullopt;
}

// Walks the name/value pairs of the details block; 0 unless a region test ends the reading.
int readDetails(const HtmlDocument& page, const ItemPageSettings& settings, YahooItemInfo& info) {
    const auto details = page.first(HtmlQuery("div").id(std::string(DETAILS_ID)));
    if (!details) raiseFailure("the item page has no details block");
    const auto names = details->every(HtmlQuery("dt").classNamed(std::string(DETAIL_NAME_CLASS)));
    const auto values = details->every(HtmlQuery("dd").classNamed(std::string(DETAIL_VALUE_CLASS)));
    // Names and values are paired by position. Rows of no interest are skipped before their value
    // is looked up, so a missing value throws only for the three rows used here.
    for (std::size_t row = 0; row < names.size(); ++row) {
        const std::string name = names[row].text();
        if (name != CONDITION_ROW && name != SHIPPING_ROW && name != REGION_ROW) continue;
        // A name without its value is a page we do not understand.
        const std::string value = values.at(row).text();
        if (name == CONDITION_ROW) {
            // The first recognised condition wins; an unknown text leaves -1, so a later row can
            // still set it.
            if (info.condition == -1) info.condition = conditionIndex(value).value_or(-1);
        } else if (name == SHIPPING_ROW) {
            for (std::size_t span = 0; span < SHIPPING_TIMES.size(); ++span) {
                // A part of the text is enough: "2～3日で発送" matches the second time, so the second
                // entry of the daysToShip option is taken.
                if (value.find(SHIPPING_TIMES[span]) == std::string::npos) continue;
                info.daysToShip = settings.options.daysToShip.at(span);
                break;
            }
        } else {
            const TableSearchResult blacklisted = searchListTableNear(value, settings.blackList3);
            if (blacklisted.failed) return REASON_REGION_TEST;
            if (blacklisted.found) return REASON_REGION_BLACKLISTED;
        }
    }
    return ITEM_PASSES;
}

int readItemPage(const HtmlDocument& page, const ItemPageSettings& settings, YahooItemInfo& info) {
    // Read first, so an item dropped by any later step still has its pictures.
    info.pictures = picturesOf(page);

    const auto description = page.first(HtmlQuery("div").classNamed(std::string(DESCRIPTION_CLASS)));
    if (!description) return REASON_DESCRIPTION;
    info.description = tidyDescription(description->text());

    if (const int code = readSeller(page, settings, info); code != ITEM_PASSES) return code;
    if (const int code = readDetails(page, settings, info); code != ITEM_PASSES) return code;
    if (info.condition == -1) return REASON_CONDITION;
    // Filled in only once all tests have passed, so a dropped item may have no days to ship.
    if (!info.daysToShip) info.daysToShip = settings.options.daysToShip.at(SLOWEST_SHIPPING);
    return ITEM_PASSES;
}

}  // namespace

YahooItemInfo getYahooIndInfo(const std::string& productUrl, const ItemPageSettings& settings) {
    YahooItemInfo info;
    const YahooPageResult fetched = getYahooHtml(productUrl);
    if (!fetched.page) {
        // The fetch's own code is passed on, which keeps a page that could not be loaded apart
        // from one that could not be understood.
        info.code = fetched.code;
        return info;
    }
    try {
        info.code = readItemPage(*fetched.page, settings, info);
    } catch (...) {
        // An item page laid out otherwise than the site's own: the item is dropped, not the run.
        info.code = REASON_ITEM_PAGE;
    }
    return info;
}

}  // namespace torineo
