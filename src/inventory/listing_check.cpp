#include "inventory/listing_check.h"

#include <algorithm>
#include <array>

#include "auction/page_fetch.h"
#include "auction/page_text.h"
#include "auction/search_address.h"
#include "auction/seller_page.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "inventory/auction_price.h"
#include "listing/prices.h"
#include "settings/list_tables.h"

namespace torineo {

namespace {

constexpr std::string_view MAIN_BLOCK_CLASS = "gv-Stack--u0Jmo3VPNKDclxaV81yY";
constexpr std::string_view TITLE_CLASS = "gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB";
constexpr std::string_view DESCRIPTION_CLASS = "sc-e313d5a2-1 bbFyIJ";
constexpr std::string_view SELLER_CLASS = "sc-7f092fc9-12 konYbX";
constexpr std::string_view PRICE_BLOCK_CLASS = "sc-1f0603b0-0 bwvXmC";
constexpr std::string_view DETAIL_NAME_CLASS = "sc-692d621-0 kuVKEG";
constexpr std::string_view DETAIL_VALUE_CLASS = "sc-692d621-1 czQQLT";

constexpr std::string_view SHIPPING_ROW = "発送までの日数";
// Shipping times, in the order of the daysToShip option.
constexpr std::array<std::string_view, 3> SHIPPING_TIMES = {"1～2日", "2～3日", "3～7日"};
constexpr std::size_t SLOWEST_SHIPPING = 2;

constexpr std::string_view NO_ITEM_PREFIX = "該当する商品が無い為に";
constexpr std::string_view INVALID_ID_PREFIX = "Yahoo! JAPAN IDが無効な為に";
constexpr std::string_view NO_PAGE_PREFIX = "指定されたページが存在しなかった為に";

// Seller statuses kept in the seller cache.
constexpr int SELLER_CLEAN = 0;

bool holdsEntryOf(const std::string& text, const ListTable& table) {
    return std::any_of(table.begin(), table.end(),
                       [&](const std::string& entry) { return text.find(entry) != std::string::npos; });
}

void setDelete(inventURL_Ty& record, int reason) {
    record.status = reason;
    record.result = std::string(RESULT_DELETE);
}

// A test that fails ends the listing with its reason text in the remark.
void endWithDelete(inventURL_Ty& record, int reason) {
    setDelete(record, reason);
    *record.remark += outputErrorMsg(reason);
}

// The reason of a page that did not come back, with the remark's prefix.
std::pair<int, std::string_view> missingPageReason(int code) {
    switch (code) {
        case YAHOO_NO_ITEM:
            return {REASON_NO_ITEM_PAGE, NO_ITEM_PREFIX};
        case YAHOO_ID_INVALID:
            return {REASON_NO_ITEM_PAGE, INVALID_ID_PREFIX};
        case YAHOO_AUCTION_ENDED:
            return {REASON_ENDED, {}};
        case YAHOO_NO_PAGE:
            return {REASON_NO_ITEM_PAGE, NO_PAGE_PREFIX};
        default:
            return {REASON_NO_ITEM_PAGE, {}};
    }
}

// A page without the main block: an ended auction, a missing page or one we do not know.
void decideWithoutMainBlock(const HtmlDocument& page, inventURL_Ty& record) {
    const std::string text = noticeText(page);
    if (text.find(YAHOO_NONE3) != std::string::npos) {
        setDelete(record, REASON_ENDED);
    } else if (text.find(YAHOO_NONE6) != std::string::npos) {
        *record.remark += NO_PAGE_PREFIX;
        setDelete(record, REASON_NO_ITEM_PAGE);
    } else {
        setDelete(record, REASON_NOT_FOUND);
    }
}

// The seller's tests; the failing test's reason, or 0.
int sellerReason(const HtmlElement& mainBlock, const ListingCheckSettings& settings,
                 std::vector<sellerInfo_Ty>& sellerCache) {
    const auto seller = mainBlock.first(HtmlQuery("span").classEquals(std::string(SELLER_CLASS)));
    if (!seller) return REASON_SELLER_NAME;
    const std::string name = tidySellerName(seller->text());
    if (hasWordOf(name, settings.blackList2)) return REASON_SELLER_BLACKLISTED;

    const auto cached = std::find_if(sellerCache.begin(), sellerCache.end(),
                                     [&](const sellerInfo_Ty& known) { return known.yahooSellerName == name; });
    if (cached != sellerCache.end()) {
        // A seller seen before is not fetched again, but a blacklisted profile still counts.
        const bool blacklisted =
            cached->status == REASON_PROFILE_BLACKLISTED || holdsEntryOf(cached->yahooProfile, settings.blackList1);
        return blacklisted ? REASON_PROFILE_BLACKLISTED : 0;
    }
    // A seller element without a link is a seller we cannot read, like a link without an address.
    const auto link = seller->first(HtmlQuery("a"));
    const std::optional<std::string> address = link ? link->attribute("href") : std::nullopt;
    if (!address || address->empty()) return REASON_SELLER_DETAILS;
    const SellerProfileResult profile = getSellerProfile(*address);
    if (profile.code != 0 || !profile.profile) return REASON_SELLER_DETAILS;
    const bool blacklisted = holdsEntryOf(*profile.profile, settings.blackList1);
    sellerCache.push_back({blacklisted ? REASON_PROFILE_BLACKLISTED : SELLER_CLEAN, name, *profile.profile, 0, 0.0});
    return blacklisted ? REASON_PROFILE_BLACKLISTED : 0;
}

// The value of the first detail row "発送までの日数", if the page has one.
std::optional<std::string> shippingTime(const HtmlElement& mainBlock) {
    const auto names = mainBlock.every(HtmlQuery("dt").classEquals(std::string(DETAIL_NAME_CLASS)));
    const auto values = mainBlock.every(HtmlQuery("dd").classEquals(std::string(DETAIL_VALUE_CLASS)));
    for (std::size_t row = 0; row < names.size(); ++row) {
        if (names[row].text() == SHIPPING_ROW) return values.at(row).text();
    }
    return std::nullopt;
}

// The tests of a page with its main block; false when one ended the listing.
bool decideWithMainBlock(const HtmlDocument& page, const HtmlElement& mainBlock, inventURL_Ty& record,
                         const ListingCheckSettings& settings, std::vector<sellerInfo_Ty>& sellerCache) {
    const auto title = mainBlock.first(HtmlQuery("h1").classContains(std::string(TITLE_CLASS)));
    if (title && holdsEntryOf(title->text(), settings.blackList1)) {
        endWithDelete(record, REASON_TITLE_BLACKLISTED);
        return false;
    }
    const auto description = page.first(HtmlQuery("div").classEquals(std::string(DESCRIPTION_CLASS)));
    if (!description) {
        endWithDelete(record, REASON_DESCRIPTION);
        return false;
    }
    if (holdsEntryOf(tidyDescription(description->text()), settings.blackList1)) {
        endWithDelete(record, REASON_DESCRIPTION_BLACKLISTED);
        return false;
    }
    if (const int reason = sellerReason(mainBlock, settings, sellerCache); reason != 0) {
        endWithDelete(record, reason);
        return false;
    }

    const auto priceBlock = mainBlock.first(HtmlQuery("dl").classEquals(std::string(PRICE_BLOCK_CLASS)));
    if (!priceBlock) raiseFailure("the item page has no price block");
    const std::optional<long long> auctionPrice = readAuctionPrices(*priceBlock).auctionPrice();
    if (!auctionPrice) {
        setDelete(record, REASON_NOT_FOUND);
        return true;
    }
    record.price = *auctionPrice;
    record.auctionPrice = auctionPrice;
    const std::optional<long long> sellingPrice = tableSellingPrice(*auctionPrice, settings.priceTable);
    if (!sellingPrice) return true;

    long long daysToShip = settings.daysToShip.at(SLOWEST_SHIPPING);
    if (const std::optional<std::string> time = shippingTime(mainBlock)) {
        const auto span = std::find_if(SHIPPING_TIMES.begin(), SHIPPING_TIMES.end(),
                                       [&](std::string_view known) { return time->find(known) != std::string::npos; });
        if (span == SHIPPING_TIMES.end()) {
            endWithDelete(record, REASON_UNKNOWN_SHIPPING);
            return false;
        }
        daysToShip = settings.daysToShip.at(static_cast<std::size_t>(span - SHIPPING_TIMES.begin()));
    }
    if (record.entry.number() == 0) {
        record.status = REASON_RESTOCK;
        record.entry = 1LL;
        record.daysToShip = daysToShip;
        record.result = std::string(RESULT_UPDATE);
    }
    if (*sellingPrice == *auctionPrice) {
        record.status.reset();
        record.result.reset();
    } else {
        record.price = *sellingPrice;
    }
    return true;
}

}  // namespace

void decideOnItemPage(const HtmlDocument& page, inventURL_Ty& record, const ListingCheckSettings& settings,
                      std::vector<sellerInfo_Ty>& sellerCache) {
    const auto mainBlock = page.first(HtmlQuery("div").classContains(std::string(MAIN_BLOCK_CLASS)));
    if (!mainBlock) {
        decideWithoutMainBlock(page, record);
    } else if (!decideWithMainBlock(page, *mainBlock, record, settings, sellerCache)) {
        return;
    }
    if (record.status && *record.status > 0 && *record.status != REASON_RESTOCK) {
        *record.remark += outputErrorMsg(*record.status);
    }
}

ListingCheck checkListing(const inventURL_Ty& record, const ListingCheckSettings& settings,
                          std::vector<sellerInfo_Ty>& sellerCache) {
    ListingCheck check{ListingOutcome::Checked, record};
    inventURL_Ty& decided = check.record;
    decided.remark = std::string();
    const std::optional<std::string> auctionId = getAuctionIdToSku(record.sku);
    if (!auctionId) return check;
    // Every run decides a listing afresh: a result left from an earlier run must not be sent again.
    decided.status.reset();
    decided.result.reset();
    decided.auctionPrice.reset();

    // An ID that would land elsewhere on the site (or be cut short) is never fetched: its
    // auction cannot be checked, as when its page cannot be read.
    if (!isAddressSafeAuctionId(*auctionId)) {
        endWithDelete(decided, REASON_NO_ITEM_PAGE);
        return check;
    }
    YahooPageResult fetched = getYahooUrlInfo(*auctionId, 0, {}, true);
    if (fetched.code == YAHOO_ACCESS_LIMIT) return {ListingOutcome::AccessLimit, record};
    if (!fetched.page) {
        const auto [reason, prefix] = missingPageReason(fetched.code);
        *decided.remark += prefix;
        endWithDelete(decided, reason);
        return check;
    }
    decideOnItemPage(*fetched.page, decided, settings, sellerCache);
    return check;
}

}  // namespace torineo
