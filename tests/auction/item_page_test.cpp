/*
 * Reads single item pages from a scripted auction site through getYahooIndInfo and checks what is
 * returned for items that pass and for those that are turned down. Each test shapes an item and
 * its seller, registers both with the site and passes on the item's address. The reading goes from
 * the description to the seller's name, the seller's own pages and the details table, and stops at
 * the first reason to reject, so the fields filled show how far it came. Sellers that were read
 * are also added to the session.
 */
#include "auction/item_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "auction/page_fetch.h"
#include "core/site_addresses.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/session_parts.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::AuctionItem;
using test::AuctionSeller;
using test::ItemPart;
using test::SellerPart;

// Three different values, so a result shows which entry was picked. The default item gets the
// first and "2～3日で発送" the second; "3～7日で発送", "4～7日で発送" and a missing row get the third.
const std::vector<long long> DAYS_TO_SHIP = {2, 4, 8};

class ItemPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.stcOption.daysToShip = DAYS_TO_SHIP;
        site.pointSiteAddressesHere();
    }

    // A seller and one item of theirs, both as the test shapes them.
    std::string addItem(const std::string& id, const std::function<void(AuctionItem&, AuctionSeller&)>& shape = {}) {
        AuctionSeller seller{.id = "seller_" + id, .shownName = "山田 太郎"};
        // The item takes over the seller's ID here, before shape runs. A shape that changes one of
        // the two IDs has to change the other as well, or the item loses its seller.
        AuctionItem item{.auctionId = id, .sellerId = seller.id};
        // Without a shape the function is empty, and calling it would throw.
        if (shape) shape(item, seller);
        site.addSeller(seller);
        site.addItem(item);
        return site.itemUrl(id);
    }

    test::TempWorkDir workDir;
    test::AuctionSite site;
    Session session;
};

TEST_F(ItemPageTest, ReadsEverythingOfAnItemThatPasses) {
    const std::string url = addItem("x100", [](AuctionItem& item, AuctionSeller& seller) {
        item.pictures = {"https://img.test/a.jpg", "https://img.test/b.jpg"};
        item.description = "一行目\n  二行目\u3000\u3000三行目 \n";
        seller.profile = "ご覧いただき\nありがとうございます。";
        seller.ratingTotal = "320";
        seller.goodShare = "98.5%";
    });
    const YahooItemInfo info = getYahooIndInfo(url, test::itemPageSettings(session));
    EXPECT_EQ(info.code, ITEM_PASSES);
    EXPECT_EQ(info.pictures, (std::vector<std::string>{"https://img.test/a.jpg", "https://img.test/b.jpg"}));
    // Line breaks vanish without leaving a blank, and a run of blanks, ideographic ones included,
    // becomes a single blank. The gap after 一行目 thus comes from the two blanks that follow the
    // break.
    EXPECT_EQ(info.description, "一行目 二行目 三行目");
    ASSERT_TRUE(info.seller);
    EXPECT_EQ(info.seller->status, std::nullopt);
    // A name loses its blanks altogether, unlike a description. Entries of blacklist 2 are written
    // in this form.
    EXPECT_EQ(info.seller->yahooSellerName, "山田太郎");
    EXPECT_EQ(info.seller->yahooProfile, "ご覧いただきありがとうございます。");
    EXPECT_EQ(info.seller->yahooRatingSum, 320);
    // The percent sign is dropped and the share stays on the scale of 0 to 100.
    EXPECT_DOUBLE_EQ(info.seller->yahooRatingGood, 98.5);
    EXPECT_EQ(info.condition, 2);
    EXPECT_EQ(info.daysToShip, DAYS_TO_SHIP[0]);
    // The seller is handed back with the item and also recorded in the session.
    ASSERT_EQ(session.stcSellerInfo.size(), 1u);
    EXPECT_EQ(session.stcSellerInfo[0].yahooSellerName, "山田太郎");
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(ItemPageTest, EveryReasonCodeComesFromTheSite) {
    // description, seller and condition tell which parts are filled when the reading stops. A
    // condition of -1 means that none was found before that point.
    struct Case {
        const char* name;
        std::function<void(AuctionItem&, AuctionSeller&)> shape;
        int code;
        bool description;
        bool seller;
        int condition;
    };
    const std::vector<Case> cases = {
        {"passes", {}, ITEM_PASSES, true, true, 2},
        {"no description", [](AuctionItem& i, AuctionSeller&) { i.description.reset(); }, REASON_DESCRIPTION, false,
         false, -1},
        {"no seller name", [](AuctionItem& i, AuctionSeller&) { i.omitted = {ItemPart::SellerName}; },
         REASON_SELLER_NAME, true, false, -1},
        {"seller in blacklist 2", [](AuctionItem&, AuctionSeller& s) { s.shownName = "悪い 業者"; },
         REASON_SELLER_BLACKLISTED, true, false, -1},
        {"seller link without address", [](AuctionItem& i, AuctionSeller&) { i.omitted = {ItemPart::SellerAddress}; },
         REASON_SELLER_DETAILS, true, false, -1},
        {"seller page without profile", [](AuctionItem&, AuctionSeller& s) { s.omitted = {SellerPart::ProfileBlock}; },
         REASON_SELLER_DETAILS, true, false, -1},
        {"seller page without rating link",
         [](AuctionItem&, AuctionSeller& s) { s.omitted = {SellerPart::RatingLinkItem}; }, REASON_SELLER_DETAILS, true,
         false, -1},
        {"rating that is no number", [](AuctionItem&, AuctionSeller& s) { s.ratingTotal = "1,520"; },
         REASON_SELLER_DETAILS, true, false, -1},
        {"profile with blacklist 1", [](AuctionItem&, AuctionSeller& s) { s.profile = "ノークレーム・ノーリターンで"; },
         REASON_PROFILE_BLACKLISTED, true, false, -1},
        {"seller name without link", [](AuctionItem& i, AuctionSeller&) { i.omitted = {ItemPart::SellerLink}; },
         REASON_ITEM_PAGE, true, false, -1},
        {"no details block", [](AuctionItem& i, AuctionSeller&) { i.omitted = {ItemPart::Details}; }, REASON_ITEM_PAGE,
         true, true, -1},
        {"condition outside the list",
         [](AuctionItem& i, AuctionSeller&) {
             // Replaces the whole table of details. 新品 is not among the conditions recognised, so
             // the item is turned down although the row is there.
             i.details = {{"商品の状態", "新品"}};
         },
         REASON_CONDITION, true, true, -1},
        {"region in blacklist 3 before the condition",
         [](AuctionItem& i, AuctionSeller&) {
             // The order of the rows matters: the region comes first and ends the reading, so the
             // valid condition after it is never taken and stays -1.
             i.details = {{"発送元の地域", "沖縄県 那覇市"}, {"商品の状態", "中古"}};
         },
         REASON_REGION_BLACKLISTED, true, true, -1},
    };
    // The lists apply to all cases, the passing one too. Entries of lists 1 and 3 need only occur
    // within the text: ノークレーム is found in a longer profile and 沖縄 in "沖縄県 那覇市". The entry of list
    // 2 matches "悪い 業者" once the blank is gone.
    session.stcBlackList1 = {"ノークレーム"};
    session.stcBlackList2 = {"悪い業者"};
    session.stcBlackList3 = {"沖縄"};
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        // A number of its own gives each case a fresh item and seller, so parts left out in one
        // case do not carry over to the next.
        const YahooItemInfo info =
            getYahooIndInfo(addItem("x" + std::to_string(200 + n), c.shape), test::itemPageSettings(session));
        EXPECT_EQ(info.code, c.code) << c.name;
        EXPECT_EQ(info.description.has_value(), c.description) << c.name;
        EXPECT_EQ(info.seller.has_value(), c.seller) << c.name;
        EXPECT_EQ(info.condition, c.condition) << c.name;
        // The shipping time is filled for items that pass and left empty for every rejection, even
        // one that comes late, such as the region.
        EXPECT_EQ(info.daysToShip.has_value(), c.code == ITEM_PASSES) << c.name;
    }
}

TEST_F(ItemPageTest, UnreadItemPageIsCode91) {
    const YahooItemInfo info = getYahooIndInfo("http://127.0.0.1:1/jp/auction/x1", test::itemPageSettings(session));
    EXPECT_EQ(info.code, YAHOO_FETCH_FAILED);
    EXPECT_FALSE(info.description);
    // The failure is logged once, and the caller learns of it through the code alone.
    EXPECT_EQ(test::loggedMessages().size(), 1u);
}

TEST_F(ItemPageTest, BlacklistedSellerIsNotFetched) {
    session.stcBlackList2 = {"山田太郎"};
    const std::string url = addItem("x300");
    EXPECT_EQ(getYahooIndInfo(url, test::itemPageSettings(session)).code, REASON_SELLER_BLACKLISTED);
    // The name on the item page is enough to decide, so the seller's own pages are not requested
    // and no record of the seller is added.
    EXPECT_EQ(site.requests(), std::vector<std::string>{"/jp/auction/x300"});
    EXPECT_TRUE(session.stcSellerInfo.empty());
}

TEST_F(ItemPageTest, ConditionAndShippingTimeFromTheDetails) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Rows details;
        int condition;
        long long days;
    };
    // With repeated rows, a condition that is not recognised leaves the decision to the next row:
    // 新品 followed by 未使用に近い gives 1. Once one is recognised it stays, so やや傷や汚れあり gives 3 although
    // 中古 follows. For the shipping time the later row counts: 1～2日 followed by 2～3日 gives the
    // second entry.
    const std::vector<Case> cases = {
        {{{"商品の状態", "中古"}}, 2, DAYS_TO_SHIP[2]},
        {{{"商品の状態", "未使用"}, {"発送までの日数", "2～3日で発送"}}, 0, DAYS_TO_SHIP[1]},
        {{{"商品の状態", "全体的に状態が悪い"}, {"発送までの日数", "3～7日で発送"}}, 5, DAYS_TO_SHIP[2]},
        {{{"商品の状態", "新品"}, {"商品の状態", "未使用に近い"}}, 1, DAYS_TO_SHIP[2]},
        {{{"商品の状態", "やや傷や汚れあり"}, {"商品の状態", "中古"}}, 3, DAYS_TO_SHIP[2]},
        {{{"商品の状態", "傷や汚れあり"}, {"発送までの日数", "4～7日で発送"}}, 4, DAYS_TO_SHIP[2]},
        {{{"発送までの日数", "1～2日で発送"}, {"商品の状態", "中古"}, {"発送までの日数", "2～3日で発送"}},
         2,
         DAYS_TO_SHIP[1]},
        {{{"商品の状態", " 未使用"}, {"商品の状態", "未使用"}}, 0, DAYS_TO_SHIP[2]},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const YahooItemInfo info =
            getYahooIndInfo(addItem("x" + std::to_string(400 + n),
                                    [&](AuctionItem& i, AuctionSeller&) { i.details = cases[n].details; }),
                            test::itemPageSettings(session));
        EXPECT_EQ(info.code, ITEM_PASSES) << n;
        EXPECT_EQ(info.condition, cases[n].condition) << n;
        // daysToShip may be empty, and an empty optional equals no number, so a missing time fails
        // here as well.
        EXPECT_EQ(info.daysToShip, cases[n].days) << n;
    }
}

TEST_F(ItemPageTest, ItemWithoutPicturesPasses) {
    const YahooItemInfo info = getYahooIndInfo(addItem("x500"), test::itemPageSettings(session));
    EXPECT_EQ(info.code, ITEM_PASSES);
    EXPECT_TRUE(info.pictures.empty());
}

TEST_F(ItemPageTest, EveryReadingOfASellerAddsARecord) {
    const std::string first = addItem("x600");
    const std::string second = addItem("x601");
    getYahooIndInfo(first, test::itemPageSettings(session));
    getYahooIndInfo(second, test::itemPageSettings(session));
    getYahooIndInfo(first, test::itemPageSettings(session));
    // Records are not merged: the second reading of x600 adds a third one although its seller is
    // already there.
    EXPECT_EQ(session.stcSellerInfo.size(), 3u);
}

TEST_F(ItemPageTest, ShiftJisPagesReadTheSame) {
    const std::string url = addItem("x700", [](AuctionItem& i, AuctionSeller& s) {
        i.encoding = test::PageEncoding::ShiftJis;
        s.encoding = test::PageEncoding::ShiftJis;
        // The text holds a single backslash, byte 0x5C. Some Shift_JIS tables turn that byte into
        // a yen sign; here it has to come back as a backslash.
        i.description = "動作確認済み。\nC:\\の箱付き";
        s.profile = "よろしくお願いします。";
    });
    const YahooItemInfo info = getYahooIndInfo(url, test::itemPageSettings(session));
    EXPECT_EQ(info.code, ITEM_PASSES);
    EXPECT_EQ(info.description, "動作確認済み。C:\\の箱付き");
    EXPECT_EQ(info.seller->yahooSellerName, "山田太郎");
    EXPECT_EQ(info.seller->yahooProfile, "よろしくお願いします。");
    EXPECT_EQ(info.condition, 2);
}

}  // namespace
}  // namespace torineo
