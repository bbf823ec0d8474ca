// The decision rules of the status check, one row per rule, each against the
// simulated auction site: a wrong rule fails under its own name.

#include <gtest/gtest.h>

#include <climits>

#include "core/error_log.h"
#include "inventory/listing_check.h"
#include "sites/auction_site.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// The profile of seller prof and blackList1 both carry this word, which is what gives the
// ProfileBlacklisted row its code 17.
constexpr std::string_view PROFILE_WORD = "転売禁止";

// How the row's auction is served.
enum class Served { Item, NoItem, Notice, NotFetched };

// What a record must hold after the check. Price and quantity are compared as report texts; an
// empty status and result mean that the check came to no action.
struct Expected {
    std::optional<int> status;
    std::optional<std::string> result;
    std::string remark;
    std::string price;
    std::string quantity;
    std::optional<long long> daysToShip;
};

// The rows below are filled by position, so a new field belongs at the end with a default, as
// served and notice have. Anywhere else it would shift the values of the existing rows.
struct Rule {
    std::string name;
    // Must equal item.auctionId in rows served as an item: the check asks for this ID, while the
    // site serves the other.
    std::string auctionId;
    test::AuctionItem item;  // used when served as an item
    // At 0 a sellable item is a restock with status 10. At 1 the record only gets the selling
    // price, without status or result.
    long long quantity;
    Expected expected;
    Served served = Served::Item;
    std::string notice{};  // the page's notice when served as one
};

test::AuctionItem item(std::string id, long long price) {
    return {.auctionId = std::move(id), .sellerId = "yamada", .currentPrice = price};
}

// The base is taken by value, so a row changes its own copy and can be written as one expression.
test::AuctionItem with(test::AuctionItem base, const std::function<void(test::AuctionItem&)>& change) {
    change(base);
    return base;
}

test::AuctionItem taxed(std::string id, long long price, std::string note) {
    return with(item(std::move(id), price), [&](test::AuctionItem& i) { i.taxNotes = {std::move(note)}; });
}

std::string reason(int code) { return outputErrorMsg(code); }

// The record keeps its own price of 1000 whatever the auction costs, and its quantity is 0. The
// remark is the prefix followed by the message of the same code that goes into status.
Expected deleted(int code, std::string prefix = {}) {
    return {code, "Delete", prefix + reason(code), "1000", "0", std::nullopt};
}

// The default of 2 days is the first entry of daysToShip, which applies to an item whose shipping
// details the row leaves alone.
Expected restocked(std::string price, long long days = 2) { return {10, "Update", "", std::move(price), "1", days}; }

std::vector<Rule> rules() {
    using test::ItemPart;
    // Assigns the omitted parts instead of adding to them, so exactly one part is left out.
    const auto omit = [](test::AuctionItem base, ItemPart part) {
        return with(std::move(base), [&](test::AuctionItem& i) { i.omitted = {part}; });
    };
    // Prices follow the fixture's table: 1000 × 1.2 + 30 = 1230, and with a larger buy-now price
    // 2000 × 1.2 + 30 = 2430. Tax is settled first: 900 + 90 = 990 gives 1218, while a stated
    // amount of 1,100 with tax replaces the 1000 and gives 1350. The IDs differ from row to row
    // because all pages are on the one site at the same time.
    return {
        {"EndedAuction", "x201", with(item("x201", 1000), [](auto& i) { i.ended = true; }), 0, deleted(11)},
        {"NoSuchItem", "x202", {}, 0, deleted(13, "該当する商品が無い為に"), Served::NoItem},
        {"InvalidId",
         "x203",
         {},
         0,
         deleted(13, "Yahoo! JAPAN IDが無効な為に"),
         Served::Notice,
         "Yahoo! JAPAN IDが無効です"},
        {"NoSuchPage",
         "x204",
         {},
         0,
         deleted(13, "指定されたページが存在しなかった為に"),
         Served::Notice,
         "指定されたページは存在しません"},
        {"UnknownPage", "x205", omit(item("x205", 1000), ItemPart::MainBlock), 0, deleted(12)},
        {"TitleBlacklisted", "x206", with(item("x206", 1000), [](auto& i) { i.title = "ジャンク カメラ"; }), 0,
         deleted(15)},
        {"NoDescription", "x207", with(item("x207", 1000), [](auto& i) { i.description.reset(); }), 0, deleted(14)},
        {"DescriptionBlacklisted", "x208", with(item("x208", 1000), [](auto& i) { i.description = "複製品です"; }), 0,
         deleted(16)},
        {"NoSellerElement", "x209", omit(item("x209", 1000), ItemPart::SellerName), 0, deleted(8)},
        {"NoSellerLink", "x210",
         with(omit(item("x210", 1000), ItemPart::SellerLink), [](auto& i) { i.sellerId = "new"; }), 0, deleted(9)},
        {"SellerBlacklisted2", "x211", with(item("x211", 1000), [](auto& i) { i.sellerId = "kuro"; }), 0, deleted(18)},
        {"ProfileBlacklisted", "x212", with(item("x212", 1000), [](auto& i) { i.sellerId = "prof"; }), 0, deleted(17)},
        {"UnknownShippingTime", "x213",
         with(item("x213", 1000),
              [](auto& i) {
                  // Four to seven days matches no known shipping time. That is a deletion, unlike
                  // a missing shipping row, which counts as the slowest entry, 8.
                  i.details = {{"発送までの日数", "4～7日で発送"}};
              }),
         0, deleted(25)},
        {"NoShippingRowShipsSlowest", "x214", omit(item("x214", 1000), ItemPart::Details), 0, restocked("1230", 8)},
        {"ShippingTwoToThreeDays", "x215",
         with(item("x215", 1000),
              [](auto& i) {
                  // Two to three days takes the second entry of daysToShip, 4.
                  i.details = {{"発送までの日数", "2～3日で発送"}};
              }),
         0, restocked("1230", 4)},
        {"RestockAtQuantityZero", "x216", item("x216", 1000), 0, restocked("1230")},
        {"InStockGetsTheSellingPrice",
         "x217",
         item("x217", 1000),
         1,
         {std::nullopt, std::nullopt, "", "1230", "1", {}}},
        // The restock's quantity and days stay, but without a result nothing is sent.
        {"SellingPriceEqualToAuctionPriceLeavesIt",
         "x218",
         item("x218", 25000),
         0,
         {std::nullopt, std::nullopt, "", "25000", "1", 2}},
        {"NoTableRowKeepsAuctionPrice",
         "x219",
         item("x219", 15000),
         0,
         {std::nullopt, std::nullopt, "", "15000", "0", {}}},
        {"DeleteWithoutPrice", "x220", with(item("x220", 0), [](auto& i) { i.currentPrice.reset(); }), 0, deleted(12)},
        {"LargerOfCurrentAndBuyNow", "x221", with(item("x221", 1000), [](auto& i) { i.buyNowPrice = 2000; }), 0,
         restocked("2430")},
        {"BuyNowAlone", "x222",
         with(item("x222", 0),
              [](auto& i) {
                  // Without a current price the buy-now price alone counts: 1500 × 1.2 + 30 =
                  // 1830.
                  i.currentPrice.reset();
                  i.buyNowPrice = 1500;
                  i.buyNowLabel = "価格";
              }),
         0, restocked("1830")},
        {"TaxIncludedWithoutAmount", "x223", taxed("x223", 5000, "（税込）"), 0, restocked("6030")},
        {"HalfWidthTaxIncludedWithoutAmount", "x224", taxed("x224", 5000, "(税込)"), 0, restocked("6030")},
        {"TaxIncludedAmountIsThePrice", "x225", taxed("x225", 1000, "（税込 1,100 円）"), 0, restocked("1350")},
        {"TaxAddsToTheValue", "x226", taxed("x226", 900, "（税 90円）"), 0, restocked("1218")},
        {"TaxNoteWithBlankRest", "x227", taxed("x227", 1000, "（税 ）"), 0, restocked("1230")},
        {"MalformedAuctionId", "x2#frag", {}, 0, deleted(13), Served::NotFetched},
        {"PathInAuctionId", "../../seller/yamada", {}, 0, deleted(13), Served::NotFetched},
        {"NulInAuctionId", std::string("x2\0x9", 5), {}, 0, deleted(13), Served::NotFetched},
        {"SlashInAuctionId", "x2/x3", {}, 0, deleted(13), Served::NotFetched},
    };
}

// One site, one set of tables and one seller cache serve all checks of a test. The work folder is
// declared first, so it is there before the other members are built and outlives them.
class ListingDecision : public ::testing::Test {
protected:
    ListingDecision() {
        work.makeSettingsFolder();
        site.addSeller({.id = "yamada", .shownName = "山田 太郎"});
        // The ID kuro is on no list; it is the shown name that matches blackList2 and leads to
        // code 18.
        site.addSeller({.id = "kuro", .shownName = "badseller"});
        site.addSeller({.id = "prof", .profile = "ご覧いただきありがとうございます。\n" + std::string(PROFILE_WORD)});
        // Used by the NoSellerLink row alone, so no earlier row can have put this seller into the
        // shared cache.
        site.addSeller({.id = "new"});
        // checkListing is never handed the site, so the addresses it uses have to lead here before
        // the first check.
        site.pointSiteAddressesHere();
    }

    ListingCheck check(const std::string& auctionId, long long quantity) {
        // Status, result and days start empty, so a value found there afterwards came from the
        // check.
        const inventURL_Ty record{std::nullopt, "ANY_" + auctionId, "B001",       1000LL,      quantity,
                                  std::nullopt, std::nullopt,       std::nullopt, std::nullopt};
        return checkListing(record, {priceTable, daysToShip, blackList1, blackList2}, sellerCache);
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    test::AuctionSite site;
    // Prices from 10000 to 19999 lie in no row, which the 15000 of x219 needs. The second row
    // changes nothing, 25000 × 1.0 + 0 = 25000, which x218 needs.
    const std::vector<PriceRow> priceTable{{1LL, 9999LL, 1.2, 30LL}, {20000LL, 29999LL, 1.0, 0LL}};
    const std::vector<long long> daysToShip{2, 4, 8};
    const ListTable blackList1{"ジャンク", "複製品", std::string(PROFILE_WORD)};
    const ListTable blackList2{"badseller"};
    std::vector<sellerInfo_Ty> sellerCache;
};

TEST_F(ListingDecision, EachRule) {
    const std::vector<Rule> table = rules();
    // Pages are registered before the first check. NoItem and NotFetched rows register nothing:
    // the site does not know the former, and the latter must not reach it.
    for (const Rule& rule : table) {
        if (rule.served == Served::Item) site.addItem(rule.item);
        if (rule.served == Served::Notice) site.addItemNotice(rule.auctionId, rule.notice);
    }
    for (const Rule& rule : table) {
        SCOPED_TRACE(rule.name);
        // Taken anew for each row, since the site's request list grows over the whole table.
        const std::size_t requestsBefore = site.requests().size();
        const ListingCheck decided = check(rule.auctionId, rule.quantity);
        // A deletion counts as Checked too; the decision itself is in the record.
        EXPECT_EQ(decided.outcome, ListingOutcome::Checked);
        const inventURL_Ty& record = decided.record;
        EXPECT_EQ(record.status, rule.expected.status);
        EXPECT_EQ(record.result, rule.expected.result);
        EXPECT_EQ(record.remark, rule.expected.remark);
        EXPECT_EQ(reportValueText(record.price), rule.expected.price);
        EXPECT_EQ(reportValueText(record.entry), rule.expected.quantity);
        EXPECT_EQ(record.daysToShip, rule.expected.daysToShip);
        // The SKU goes back to the files as it was read.
        EXPECT_EQ(record.sku, "ANY_" + rule.auctionId);
        if (rule.served == Served::NotFetched) {
            // Such an ID has to be refused before a request is made, because characters like # and
            // / would change which page the address names.
            EXPECT_EQ(site.requests().size(), requestsBefore);
        }
    }
}

TEST_F(ListingDecision, PriceBeyondSixtyFourBitsWithItsTaxIsUnreadable) {
    // LLONG_MAX + 1 does not fit a long long, so the check has to throw instead of going on with a
    // wrapped price.
    site.addItem(with(item("x230", LLONG_MAX), [](auto& i) { i.tax = 1; }));
    EXPECT_ANY_THROW(std::ignore = check("x230", 0));
    site.addItem(item("x231", LLONG_MAX));
    // Without tax the same price still fits. It lies in no table row, so it is kept as it is.
    EXPECT_EQ(check("x231", 1).record.price, ReportValue(LLONG_MAX));
}

}  // namespace
}  // namespace torineo
