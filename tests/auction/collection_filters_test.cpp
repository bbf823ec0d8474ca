/*
 * Sends single auction list entries through the filter chain and checks the reason code, the
 * remark and the fields that come back. filter() puts one item and its seller on a local auction
 * site, fetches the seller's list from it and hands the first entry to filterYahooEntry. The tests
 * start from an item and options that pass, then change what a case is about, so a result without
 * a status marks a candidate. The session is shared state: cases change its options, and accepted
 * entries add to its table of auction IDs, so runCases restores the defaults before each case.
 */
#include "auction/collection_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "auction/item_page.h"
#include "auction/page_fetch.h"
#include "auction/search_address.h"
#include "searchrun/term_stages.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/session_parts.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::AuctionItem;
using test::AuctionSeller;
using Shape = std::function<void(AuctionItem&, AuctionSeller&)>;

// One list entry as the test shapes it, with the options it runs under.
struct Case {
    const char* name;
    Shape shape;
    // Run after the defaults are restored and before the entry is filtered, so a case states only
    // what differs.
    std::function<void()> options;
    // No value means that the entry should be a candidate. Otherwise this is the reason code, and
    // remark is its text.
    std::optional<int> status;
    std::optional<std::string> remark;
    std::function<void(const searchResult_Ty&)> check = {};
};

class CollectionFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDefaults();
        site.pointSiteAddressesHere();
        // Built last, once the options are in the session and the site addresses point to the
        // local site.
        baseUrls = test::builtBaseUrls(session);
    }

    // Options and tables under which the site's default item is a candidate.
    void useDefaults() {
        test::useOptionsPassingTheDefaultItem(session.stcOption);
        // Each blacklist holds one word that the default item and seller lack, so a case hits a
        // list by using its word.
        session.stcBlackList1 = {"ジャンク"};
        session.stcBlackList2 = {"悪い業者"};
        session.stcDesKeyword.clear();
        // An accepted entry leaves its ID here, so the table is emptied for the next case.
        session.stcAuctionIdTable.clear();
    }

    // Puts one item of its own seller on the site and runs the entry of the
    // seller's list through the chain.
    YahooEntryResult filter(const std::string& id, const Shape& shape = {}) {
        // A seller of its own makes the item the only one on the list, so the first entry read
        // below is this one. The space in the shown name is dropped on the way: the result reads
        // "山田太郎".
        AuctionSeller seller{.id = "seller" + id, .shownName = "山田 太郎"};
        AuctionItem item{.auctionId = id, .sellerId = seller.id, .title = "ノートパソコン 美品 送料無料"};
        if (shape) shape(item, seller);
        site.addSeller(seller);
        site.addItem(item);
        const YahooPageResult fetched = getYahooUrlInfo(seller.id, 0, baseUrls);
        EXPECT_EQ(fetched.code, YAHOO_PAGE_READ) << id;
        const auto entries = fetched.page->first(HtmlQuery("div").classNamed("Products__list"))
                                 ->every(HtmlQuery("li").classNamed("Product"));
        // The settings are gathered at each call, so what a case changed in the session takes
        // effect.
        return filterYahooEntry(entries.at(0), collectionSettings(session, baseUrls));
    }

    void runCases(const std::vector<Case>& cases, int firstId) {
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const Case& c = cases[n];
            useDefaults();
            if (c.options) c.options();
            // The ID is firstId plus the position, so 200 gives x200, x201 and so on. No two cases
            // share an item or a seller on the site they all use.
            const YahooEntryResult result = filter("x" + std::to_string(firstId + static_cast<int>(n)), c.shape);
            // An entry turned down with a reason code has not failed; the two outcomes are checked
            // apart.
            EXPECT_FALSE(result.failed) << c.name;
            EXPECT_EQ(result.item.status, c.status) << c.name;
            EXPECT_EQ(result.item.remark, c.remark) << c.name;
            if (c.check) c.check(result.item);
        }
    }

    test::TempWorkDir workDir;
    test::AuctionSite site;
    Session session;
    YahooBaseUrls baseUrls;
};

TEST_F(CollectionFiltersTest, CandidateCarriesEverythingTheEntryShows) {
    const YahooEntryResult result = filter("x100", [](AuctionItem& item, AuctionSeller&) {
        item.pictures = {"https://img.test/i/a.jpg", "https://img.test/i/b.jpg"};
        item.buyNowPrice = 1800;
        item.bids = 2;
        item.postage = "+送料1,200円";
    });
    const searchResult_Ty& item = result.item;
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(item.status, std::nullopt);
    EXPECT_EQ(item.remark, std::nullopt);
    EXPECT_EQ(item.yahooUrl, site.itemUrl("x100"));
    EXPECT_EQ(item.yahooName, "ノートパソコン 美品 送料無料");
    EXPECT_EQ(item.yahooPicUrl, "https://img.test/i/a.jpg");
    EXPECT_EQ(item.yahooSubPicUrl, (std::vector<std::string>{"https://img.test/i/a.jpg", "https://img.test/i/b.jpg"}));
    EXPECT_EQ(item.yahooDesItem, "動作確認済みです。目立った傷はありません。");
    EXPECT_EQ(item.yahooCurPrice, 1000);
    EXPECT_EQ(item.yahooDecPrice, 1800);
    // With both prices shown the current one counts: 1000, not 1800.
    EXPECT_EQ(item.yahooPrice, 1000);
    // "+送料1,200円" loses its sign, label, comma and unit.
    EXPECT_EQ(item.yahooPostage, "1200");
    EXPECT_EQ(item.yahooBidEntry, 2);
    EXPECT_EQ(item.yahooRemainingTime, "3日");
    EXPECT_EQ(item.yahooSender, std::nullopt);
    EXPECT_EQ(item.yahooAuctionId, "x100");
    EXPECT_EQ(item.yahooCondition, 2);
    EXPECT_EQ(item.yahooDaysToShip, 2);
    ASSERT_TRUE(item.yahooSellerInfo);
    EXPECT_EQ(item.yahooSellerInfo->yahooSellerName, "山田太郎");
    EXPECT_EQ(item.amazonKeyword, "ノートパソコン 美品 送料無料");
    // Of the Amazon fields checked here only the keyword is set by the filters. The optionals are
    // joined with ||, so a single one with a value fails the line.
    EXPECT_FALSE(item.amazonName || item.amazonUrl || item.amazonPicUrl || item.picRate);
    // Acceptance has a side effect: the ID goes into the session's table, where an entry with the
    // same ID would get code 19.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), std::vector<std::string>{"x100"});
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(CollectionFiltersTest, EveryReasonCodeOfTheChain) {
    const auto setBidFilter = [&](const char* filter) {
        // Captured by value, as the returned function runs after the filter parameter is gone.
        return [=, this] { session.stcOption.comdef.yahooBidFilter = filter; };
    };
    // The cases cover one reason code each, and the last leaves the item as it is. The title case
    // shows that the keyword is tidied even for a rejected entry: taking "【新品】" out of "ジャンク 【新品】
    // PC" leaves a single space, not two. In the boundary case, a share of 50 percent of 2002
    // would be 1001, just above the item's current price of 1000.
    const std::vector<Case> cases = {
        {"item page: seller in blacklist 2",
         [](AuctionItem&, AuctionSeller& s) { s.shownName = "悪い業者"; },
         {},
         18,
         "ヤフオク出品者名がブラックリスト2に存在します。",
         [](const searchResult_Ty& item) {
             // What the item page gave is kept; nothing of the entry is read.
             EXPECT_TRUE(item.yahooDesItem);
             EXPECT_FALSE(item.yahooName || item.yahooCurPrice || item.yahooPostage || item.yahooAuctionId);
         }},
        {"postage paid on delivery",
         [](AuctionItem& i, AuctionSeller&) { i.postage = "送料着払い"; },
         {},
         29,
         "ヤフオク送料が着払いでした。"},
        {"blacklist 1 in the description",
         [](AuctionItem& i, AuctionSeller&) { i.description = "ジャンク品です"; },
         {},
         16,
         "商品説明にブラックリスト1が存在します。"},
        {"total rating too low",
         [](AuctionItem&, AuctionSeller& s) { s.ratingTotal = "9"; },
         {},
         31,
         "ヤフオク総合評価が指定値未満でした。"},
        {"good share too low",
         [](AuctionItem&, AuctionSeller& s) { s.goodShare = "94.9%"; },
         {},
         32,
         "ヤフオク良い評価が指定値未満でした。"},
        {"blacklist 1 in the title", [](AuctionItem& i, AuctionSeller&) { i.title = "ジャンク 【新品】 PC"; },
         [&] { session.stcDesKeyword = {"【新品】"}; }, 15, "ヤフオク商品名がブラックリスト1に存在します。",
         [](const searchResult_Ty& item) { EXPECT_EQ(item.amazonKeyword, "ジャンク PC"); }},
        {"too many days left",
         [](AuctionItem& i, AuctionSeller&) { i.timeLeft = "6日"; },
         {},
         26,
         "ヤフオク残り時間が指定日数を超えています。"},
        {"current price below the boundary",
         [](AuctionItem& i, AuctionSeller&) { i.buyNowPrice = 2002; },
         {},
         27,
         "ヤフオク現在価格が指定現在価格境界値未満でした。"},
        {"current price only",
         {},
         [&] { session.stcOption.comdef.yahooPromptFilter = "即決のみ"; },
         28,
         "ヤフオク現在価格のみでした。"},
        {"price below the lowest",
         [](AuctionItem& i, AuctionSeller&) { i.currentPrice = 99; },
         {},
         22,
         "ヤフオク価格がヤフオク最低出品価格未満でした。"},
        {"bids while unbid wanted", [](AuctionItem& i, AuctionSeller&) { i.bids = 1; }, setBidFilter("未入札"), 20,
         "入札されています。"},
        {"no bids while bidding wanted", {}, setBidFilter("入札中"), 21, "入札されていません。"},
        {"auction ID already taken up",
         [&](AuctionItem& i, AuctionSeller&) { session.stcAuctionIdTable.add(i.auctionId); },
         {},
         19,
         "オークションIDが既に出品されています。",
         [&](const searchResult_Ty& item) {
             ASSERT_TRUE(item.yahooAuctionId);
             // This is the thirteenth case, so its ID is x212 and its address ends in "/x212". A
             // rejected entry still carries its own ID.
             EXPECT_TRUE(item.yahooUrl.ends_with("/" + *item.yahooAuctionId));
             // The shape put the ID there, and the rejection adds no second entry.
             EXPECT_EQ(session.stcAuctionIdTable.entries(), std::vector<std::string>{*item.yahooAuctionId});
         }},
        {"no auction ID shown",
         [](AuctionItem& i, AuctionSeller&) { i.omitted = {test::ItemPart::Bonus}; },
         {},
         30,
         "ヤフオク個別情報が取得できませんでした。",
         [&](const searchResult_Ty& item) {
             EXPECT_EQ(item.yahooAuctionId, std::nullopt);
             EXPECT_TRUE(session.stcAuctionIdTable.entries().empty());
         }},
        {"candidate", {}, {}, std::nullopt, std::nullopt},
    };
    runCases(cases, 200);
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(CollectionFiltersTest, BoundaryPricesBidsAndTimeLeft) {
    const auto prices = [](std::optional<long long> current, std::optional<long long> buyNow) {
        return [=](AuctionItem& i, AuctionSeller&) {
            i.currentPrice = current;
            i.buyNowPrice = buyNow;
        };
    };
    // The share is in percent: 50.0 of a buy-it-now price of 1000 puts the boundary at 500, where
    // 500 passes and 499 gets code 27.
    const auto boundary = [&](double share) { return [=, this] { session.stcOption.comdef.yahooBoundary = share; }; };
    const auto timeLeft = [](const char* shown) { return [=](AuctionItem& i, AuctionSeller&) { i.timeLeft = shown; }; };
    const auto daysAllowed = [&](long long days) {
        return [=, this] { session.stcOption.comdef.yahooRemainingTime = days; };
    };
    // Limits are inclusive for the days as well: three days pass with 3 allowed, four get code 26,
    // and a time in hours passes even with 0 allowed. The postage case shows that spaces, a
    // full-width plus sign and a trailing 〜 are dropped too, leaving "1200".
    const std::vector<Case> cases = {
        {"half of 1000, 499", prices(499, 1000), boundary(50.0), 27,
         "ヤフオク現在価格が指定現在価格境界値未満でした。"},
        {"half of 1000, 500", prices(500, 1000), boundary(50.0), std::nullopt, std::nullopt},
        // 1000 * 0.333 is 332.99999999999994 in double precision: the boundary is 332.
        {"33.3% of 1000, 332", prices(332, 1000), boundary(33.3), std::nullopt, std::nullopt},
        {"33.3% of 1000, 331", prices(331, 1000), boundary(33.3), 27,
         "ヤフオク現在価格が指定現在価格境界値未満でした。"},
        {"buy-it-now only is priced from it", prices(std::nullopt, 12345),
         [&] { session.stcOption.comdef.yahooPromptFilter = "即決のみ"; }, std::nullopt, std::nullopt,
         [](const searchResult_Ty& item) {
             // A price that is not offered stays without a value, whereas one shown as "-" becomes
             // 0 in a case below.
             EXPECT_EQ(item.yahooCurPrice, std::nullopt);
             EXPECT_EQ(item.yahooDecPrice, 12345);
             EXPECT_EQ(item.yahooPrice, 12345);
         }},
        {"bid code replaces price code", prices(999, std::nullopt),
         [&] {
             // 999 is under this lowest price, which gives code 22 when nothing else is wrong. The
             // chain still goes on to the bids, and their code 21 replaces it.
             session.stcOption.comdef.yahooMinPrice = 1000;
             session.stcOption.comdef.yahooBidFilter = "入札中";
         },
         21, "入札されていません。"},
        {"current price shown as -",
         [](AuctionItem& i, AuctionSeller&) { i.listedCurrentPrice = "-"; },
         {},
         22,
         "ヤフオク価格がヤフオク最低出品価格未満でした。",
         [](const searchResult_Ty& item) {
             EXPECT_EQ(item.yahooCurPrice, 0);
             EXPECT_EQ(item.yahooPrice, 0);
         }},
        {"bids shown as -", [](AuctionItem& i, AuctionSeller&) { i.bids.reset(); },
         [&] { session.stcOption.comdef.yahooBidFilter = "未入札"; }, std::nullopt, std::nullopt,
         [](const searchResult_Ty& item) { EXPECT_EQ(item.yahooBidEntry, 0); }},
        {"3 days with 3 allowed", timeLeft("3日"), daysAllowed(3), std::nullopt, std::nullopt},
        {"4 days with 3 allowed", timeLeft("4日"), daysAllowed(3), 26, "ヤフオク残り時間が指定日数を超えています。"},
        {"hours are never tested", timeLeft("5時間"), daysAllowed(0), std::nullopt, std::nullopt,
         [](const searchResult_Ty& item) { EXPECT_EQ(item.yahooRemainingTime, "5時間"); }},
        {"postage tidied",
         [](AuctionItem& i, AuctionSeller&) { i.postage = " ＋送料1,200円〜 "; },
         {},
         std::nullopt,
         std::nullopt,
         [](const searchResult_Ty& item) { EXPECT_EQ(item.yahooPostage, "1200"); }},
        {"postage on delivery before any other test",
         [](AuctionItem& i, AuctionSeller& s) {
             // The description and the rating would each be rejected too, with codes 16 and 31,
             // but the postage is tested before them. The chain stops there, so the postage keeps
             // its full text and the later fields stay unset.
             i.postage = "送料着払い";
             i.description = "ジャンク";
             s.ratingTotal = "0";
         },
         {},
         29,
         "ヤフオク送料が着払いでした。",
         [](const searchResult_Ty& item) {
             EXPECT_EQ(item.yahooPostage, "送料着払い");
             EXPECT_FALSE(item.yahooName || item.yahooCurPrice || item.yahooAuctionId);
         }},
    };
    runCases(cases, 300);
}

TEST_F(CollectionFiltersTest, FailedSellerTestFailsTheEntry) {
    // Without a wanted rating the seller test has nothing to compare with, so the entry fails as a
    // whole and its ID is not recorded. filter() is called directly because runCases expects that
    // no case fails.
    session.stcOption.comdef.yahooRatingSum.reset();
    const YahooEntryResult result = filter("x400");
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(session.stcAuctionIdTable.entries().empty());
}

TEST_F(CollectionFiltersTest, EntryWithoutTimeLeftIsUnexpected) {
    // Here a missing part of the entry throws, while the missing Bonus part in the table of reason
    // codes only gives code 30.
    EXPECT_THROW(
        std::ignore = filter("x401", [](AuctionItem& i, AuctionSeller&) { i.omitted = {test::ItemPart::OtherInfo}; }),
        std::exception);
}

}  // namespace
}  // namespace torineo
