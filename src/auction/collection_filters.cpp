/*
 * Turns one entry of a result page into an item record that either stays a candidate or carries a
 * reason code and its text. The item page is read first, then six stages run in a fixed order
 * until one gives a code. They all fill the same record, and later stages read what earlier ones
 * stored, such as the prices and the bid count, so their order can't be changed freely. A failed
 * table or seller test ends the work at once, while an entry laid out unexpectedly throws to the
 * caller.
 */
#include "auction/collection_filters.h"

#include <array>
#include <functional>
#include <string_view>

#include "auction/collection_keyword.h"
#include "auction/item_page.h"
#include "auction/page_text.h"
#include "auction/seller_page.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/trim.h"
#include "settings/list_tables.h"

namespace torineo {

namespace {

// The site's class and attribute names in a result list entry.
constexpr std::string_view IMAGE_LINK_CLASS = "Product__imageLink ";
constexpr std::string_view PRICE_INFO_CLASS = "Product__priceInfo";
constexpr std::string_view POSTAGE_CLASS = "Product__postage";
constexpr std::string_view PRICE_CLASS = "Product__price";
constexpr std::string_view PRICE_LABEL_CLASS = "Product__label";
constexpr std::string_view PRICE_VALUE_CLASS = "Product__priceValue";
constexpr std::string_view OTHER_INFO_CLASS = "Product__otherInfo";
constexpr std::string_view BID_CLASS = "Product__bid js-rapid-override";
constexpr std::string_view TIME_CLASS = "Product__time";
constexpr std::string_view BONUS_CLASS = "Product__bonus";
constexpr std::string_view AUCTION_ID_ATTRIBUTE = "data-auction-id";
constexpr std::string_view IMAGE_ATTRIBUTE = "data-auction-img";
constexpr std::string_view TITLE_ATTRIBUTE = "data-auction-title";

constexpr std::string_view CURRENT_LABEL = "現在";
constexpr std::string_view BUY_NOW_LABEL = "即決";
// What the site shows for an amount or a bid count it has none of.
constexpr std::string_view NOTHING_SHOWN = "-";
constexpr std::string_view ON_DELIVERY = "着払い";
constexpr std::string_view DAYS = "日";
// Removed from the postage text, in this order.
constexpr std::array<std::string_view, 8> POSTAGE_NOISE = {"\r", "\n", "～", "〜", "＋送料", "+送料", ",", "円"};

// Picked by position from the option's lists of choices: reordering either list would change what
// the filters below compare with.
constexpr std::string_view BID_FILTER_BIDDING = YAHOO_BID_FILTER_DEFINE[1];
constexpr std::string_view BID_FILTER_UNBID = YAHOO_BID_FILTER_DEFINE[2];
constexpr std::string_view PROMPT_FILTER_BUY_NOW_ONLY = YAHOO_PROMPT_FILTER_DEFINE[1];

// What one stage of the chain found: a failed table test, or the status.
struct [[nodiscard]] Stage {
    // Read before the status: a failed stage leaves the status at ITEM_PASSES, which would
    // otherwise look like a pass.
    bool failed = false;
    int status = ITEM_PASSES;
};

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

HtmlQuery query(std::string_view tag, std::string_view className) {
    HtmlQuery found{std::string(tag)};
    found.classNamed(std::string(className));
    return found;
}

// For parts without which an entry can't be judged: a missing one throws instead of giving a
// reason code, and `what` completes the message.
HtmlElement required(const HtmlElement& within, const HtmlQuery& wanted, std::string_view what) {
    auto found = within.first(wanted);
    if (!found) raiseFailure("the result list entry has no " + std::string(what));
    return *found;
}

// Copies everything gathered even when the code is not ITEM_PASSES, so a dropped item still shows
// what was read before the reading ended.
int readItemPage(searchResult_Ty& item, const CollectionSettings& settings) {
    YahooItemInfo info = getYahooIndInfo(item.yahooUrl, settings.itemPage());
    item.yahooDesItem = std::move(info.description);
    item.yahooSubPicUrl = std::move(info.pictures);
    item.yahooSellerInfo = std::move(info.seller);
    item.yahooCondition = info.condition;
    item.yahooDaysToShip = info.daysToShip;
    return info.code;
}

// Gives text, not a number: "＋送料1,200円" becomes "1200", and wording without any of the noise stays
// as shown. Only the outer blanks are trimmed, and that happens before the removals.
std::string tidyPostage(const std::string& shown) {
    std::string postage = trimBlanks(shown);
    for (std::string_view noise : POSTAGE_NOISE) postage = replaceAll(postage, noise, "");
    return postage;
}

// Tests postage, description and seller ratings in that order, and the first hit decides the code.
// The description and the seller come from the item page, so readItemPage must have run. The
// postage is stored before its test and so stays on a dropped item.
Stage testPostageAndSeller(const HtmlElement& entry, searchResult_Ty& item, const CollectionSettings& settings) {
    const HtmlElement priceInfo = required(entry, query("div", PRICE_INFO_CLASS), "price block");
    item.yahooPostage = tidyPostage(required(priceInfo, query("p", POSTAGE_CLASS), "postage").text());
    if (holds(*item.yahooPostage, ON_DELIVERY)) return {false, REASON_POSTAGE_ON_DELIVERY};

    const TableSearchResult blacklisted = searchListTableNear(item.yahooDesItem, settings.blackList1);
    if (blacklisted.failed) return {true};
    if (blacklisted.found) return {false, REASON_DESCRIPTION_BLACKLISTED};
    // An item page that passed has set the seller; the test guards the dereference below.
    if (!item.yahooSellerInfo) return {};
    switch (checkYahooSellerInfo(*item.yahooSellerInfo, settings.options)) {
        case SELLER_RATING_SUM_LOW:
            return {false, REASON_RATING_SUM_LOW};
        case SELLER_RATING_GOOD_LOW:
            return {false, REASON_RATING_GOOD_LOW};
        case SELLER_CHECK_FAILED:
            return {true};
        default:
            return {};
    }
}

Stage testTitle(const HtmlElement& imageLink, searchResult_Ty& item, const CollectionSettings& settings) {
    // The query part is cut off: "a.jpg?w=200" becomes "a.jpg". Without a "?" find gives npos, and
    // substr then keeps the whole address.
    if (auto image = imageLink.attribute(IMAGE_ATTRIBUTE)) item.yahooPicUrl = image->substr(0, image->find('?'));
    item.yahooName = imageLink.attribute(TITLE_ATTRIBUTE);
    const TableSearchResult blacklisted = searchListTableNear(item.yahooName, settings.blackList1);
    if (blacklisted.failed) return {true};
    // Built for a blacklisted title too: the search result file shows it.
    item.amazonKeyword = createAmazonKeyword(item.yahooName, settings.desKeyword);
    return {false, blacklisted.found ? REASON_TITLE_BLACKLISTED : ITEM_PASSES};
}

// "1,200円" gives 1200. A missing value element or "-" gives 0, which the caller stores as a
// present price; an absent price means that the entry showed no such label.
long long amountOf(const HtmlElement& price) {
    const auto value = price.first(HtmlQuery("span").classContains(std::string(PRICE_VALUE_CLASS)));
    if (!value) return 0;
    const std::string text = value->text();
    if (text == NOTHING_SHOWN) return 0;
    return toInteger(replaceAll(replaceAll(text, ",", ""), "円", ""));
}

long long countOf(const std::string& text) { return text == NOTHING_SHOWN ? 0 : toInteger(text); }

// Sorts the price blocks by their label. A label that doesn't occur leaves its price unset, which
// the next two stages rely on to tell the kinds of sale apart. Other labels are ignored, but a
// block with no label at all throws.
Stage testPricesAndTimeLeft(const HtmlElement& entry, searchResult_Ty& item, const option_Ty& options) {
    for (const HtmlElement& price : entry.every(query("span", PRICE_CLASS))) {
        const std::string label = required(price, query("span", PRICE_LABEL_CLASS), "price label").text();
        if (label == CURRENT_LABEL) item.yahooCurPrice = amountOf(price);
        if (label == BUY_NOW_LABEL) item.yahooDecPrice = amountOf(price);
    }
    const HtmlElement otherInfo = required(entry, query("div", OTHER_INFO_CLASS), "bid and time block");
    item.yahooBidEntry = countOf(required(otherInfo, query("a", BID_CLASS), "bid count").text());
    item.yahooRemainingTime = required(otherInfo, query("span", TIME_CLASS), "time left").text();
    // Hours and minutes left are always within the limit.
    if (!holds(*item.yahooRemainingTime, DAYS)) return {};
    // "3日" becomes 3. Only more days than the limit drop the item, so with a limit of 3 "3日"
    // passes and "4日" does not.
    const long long days = toInteger(replaceAll(*item.yahooRemainingTime, DAYS, ""));
    return {false, days > options.comdef.yahooRemainingTime.value() ? REASON_TOO_MANY_DAYS_LEFT : ITEM_PASSES};
}

Stage testBoundaryAndBuyNow(const searchResult_Ty& item, const option_Ty& options) {
    if (item.yahooCurPrice && item.yahooDecPrice) {
        const double share = options.comdef.yahooBoundary.value() / 100.0;
        // The cast cuts the fraction off: a boundary of 50 percent and a buy-now price of 999 give
        // 499.5, so 499. A current price of 499 then passes and 498 is dropped.
        const auto boundary = static_cast<long long>(static_cast<double>(*item.yahooDecPrice) * share);
        if (*item.yahooCurPrice < boundary) return {false, REASON_BELOW_BOUNDARY};
    }
    const bool buyNowOnly = options.comdef.yahooPromptFilter == PROMPT_FILTER_BUY_NOW_ONLY;
    // An item with only a buy-now price, or with both prices, passes this filter.
    if (buyNowOnly && item.yahooCurPrice && !item.yahooDecPrice) return {false, REASON_CURRENT_PRICE_ONLY};
    return {};
}

Stage testPriceAndBids(searchResult_Ty& item, const option_Ty& options) {
    // The current price goes first; the buy-now price stands in only when there is no current one.
    // A price equal to the minimum passes the test below.
    item.yahooPrice = item.yahooCurPrice ? item.yahooCurPrice : item.yahooDecPrice;
    int status = ITEM_PASSES;
    if (item.yahooPrice && *item.yahooPrice < options.comdef.yahooMinPrice.value()) status = REASON_PRICE_TOO_LOW;
    // The bid test comes second, so its code replaces the price code.
    const long long bids = item.yahooBidEntry.value();
    // An unset filter equals neither text, so both bid tests are then skipped.
    const std::optional<std::string>& bidFilter = options.comdef.yahooBidFilter;
    if (bidFilter == BID_FILTER_BIDDING && bids == 0) status = REASON_NO_BIDS;
    if (bidFilter == BID_FILTER_UNBID && bids > 0) status = REASON_HAS_BIDS;
    return {false, status};
}

// Must stay the last stage: an ID enters the table only once the item has passed everything else,
// so a dropped item doesn't block its ID for later. The collection also counts on this when it
// cancels a page, taking back the IDs of items without a status only.
Stage takeAuctionId(const HtmlElement& entry, searchResult_Ty& item, DistTable& auctionIds) {
    const auto bonus = entry.first(query("div", BONUS_CLASS));
    const std::optional<std::string> shown = bonus ? bonus->attribute(AUCTION_ID_ATTRIBUTE) : std::nullopt;
    // The listing's SKU is made of the ID: without it the item could never be
    // listed, and its row would fail the output of its whole batch.
    if (!shown || trimBlanks(*shown).empty()) return {false, REASON_ITEM_PAGE};
    // Stored before the add, so an item dropped as a duplicate still shows its ID.
    item.yahooAuctionId = trimBlanks(*shown);
    const TableAddResult added = addDistListTable(item.yahooAuctionId, auctionIds);
    if (added.failed) return {true};
    return {false, added.added ? ITEM_PASSES : REASON_AUCTION_ID_TAKEN};
}

}  // namespace

YahooEntryResult filterYahooEntry(const HtmlElement& entry, const CollectionSettings& settings) {
    YahooEntryResult result;
    // The stages write through this reference straight into the result. On a failure the record is
    // returned half filled and without a status, so the caller has to look at `failed` first.
    searchResult_Ty& item = result.item;
    const HtmlElement imageLink =
        required(entry, HtmlQuery("a").classContains(std::string(IMAGE_LINK_CLASS)), "image link");
    const std::optional<std::string> address = imageLink.attribute("href");
    if (!address) raiseFailure("the image link of a result list entry has no address");
    // Has to be set before readItemPage, which fetches this address.
    item.yahooUrl = *address;

    // The stages after the item page, in their order; each runs only while
    // the item is still a candidate.
    const std::array<std::function<Stage()>, 6> stages = {
        [&] { return testPostageAndSeller(entry, item, settings); },
        [&] { return testTitle(imageLink, item, settings); },
        [&] { return testPricesAndTimeLeft(entry, item, settings.options); },
        [&] { return testBoundaryAndBuyNow(item, settings.options); },
        [&] { return testPriceAndBids(item, settings.options); },
        [&] { return takeAuctionId(entry, item, settings.auctionIds); },
    };
    // The item page's code is the starting status, so an item dropped there skips all the stages.
    int status = readItemPage(item, settings);
    for (const auto& stage : stages) {
        if (status != ITEM_PASSES) break;
        const Stage found = stage();
        if (found.failed) {
            result.failed = true;
            return result;
        }
        status = found.status;
    }
    // A candidate's status stays unset rather than 0. The collection reads an unset status as the
    // sign that the item took its auction ID.
    if (status != ITEM_PASSES) {
        item.status = status;
        item.remark = outputErrorMsg(status);
    }
    return result;
}

}  // namespace torineo
