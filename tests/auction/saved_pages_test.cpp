// Pages saved from the auction site by hand, with their own noise, must read
// as the simulated site's pages do.

#include <gtest/gtest.h>

#include "auction/item_page.h"
#include "auction/page_fetch.h"
#include "auction/page_text.h"
#include "auction/search_address.h"
#include "auction/seller_page.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/session_parts.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// The second entry is the one expected below: the simulated page says 支払い手続きから2～3日で発送, and the
// result must be the 4 set here, not a number taken from the page's text.
const std::vector<long long> DAYS_TO_SHIP = {2, 4, 8};

const std::vector<std::string> PICTURES = {
    "https://auctions.c.yimg.jp/images.auctions.yahoo.co.jp/image/dr000/auc0512/users/3b5e/"
    "i-img600x450-17000000001a.jpg",
    "https://auctions.c.yimg.jp/images.auctions.yahoo.co.jp/image/dr000/auc0512/users/3b5e/"
    "i-img600x450-17000000002b.jpg",
    "https://auctions.c.yimg.jp/images.auctions.yahoo.co.jp/image/dr000/auc0512/users/3b5e/"
    "i-img600x450-17000000003c.jpg"};
// Compared exactly, so the no-break space and the single blanks have to come through the reading
// as they stand here.
const std::string DESCRIPTION =
    "ご覧いただきありがとうございます。昭和40年代のブリキのロボットです。\u00A0ゼンマイは巻けますが動きません。 "
    "ジャンク扱いでお願いします。サイズ約 18cm 箱に 破れがあります。";
const std::string PROFILE =
    "ねこまる堂です。昭和のおもちゃ・ブリキ・ソフビを中心に出品しております。①落札後２４時間以内にご連絡ください。"
    "②発送は平日のみとなります。どうぞよろしくお願いいたします。";

class SavedPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.stcOption.daysToShip = DAYS_TO_SHIP;
        saved.pointSiteAddressesHere();
        // Comes after the site addresses are turned to the local server, because the templates
        // take the addresses in force when they are built.
        baseUrls = test::builtBaseUrls(session);
    }

    // Serves a saved page at `path`, its links to the real site turned to this one.
    void serve(const std::string& path, const std::string& fixture, int status = 200) {
        const std::string bytes = test::readFileBytes(test::fixturePath("auction_pages/" + fixture));
        saved.addFile(path, replaceAll(bytes, "https://auctions.yahoo.co.jp", saved.siteUrl()), "text/html", status);
    }

    test::TempWorkDir workDir;
    test::AuctionSite saved;
    Session session;
    YahooBaseUrls baseUrls;
};

// The ASSERT leaves only this helper when there is no seller. It keeps the lines after it from
// reading through an empty value, while the calling test goes on.
void expectSavedItem(const YahooItemInfo& info) {
    EXPECT_EQ(info.code, ITEM_PASSES);
    EXPECT_EQ(info.pictures, PICTURES);
    EXPECT_EQ(info.description, DESCRIPTION);
    ASSERT_TRUE(info.seller);
    EXPECT_EQ(info.seller->yahooSellerName, "ねこまる堂");
    EXPECT_EQ(info.seller->yahooProfile, PROFILE);
    EXPECT_EQ(info.seller->yahooRatingSum, 2345);
    EXPECT_DOUBLE_EQ(info.seller->yahooRatingGood, 99.9);
    EXPECT_EQ(info.condition, 3);
    EXPECT_EQ(info.daysToShip, DAYS_TO_SHIP[1]);
}

// The same expectations are applied to the saved pages and to a simulated site filled with the
// same values, so markup that reads differently in one of them shows up as a failure there.
TEST_F(SavedPagesTest, SavedItemPageReadsLikeTheSimulatedOne) {
    serve("/jp/auction/k1122334455", "item_live.html");
    serve("/seller/nekomaru_do", "seller_page_sjis.html");
    serve("/jp/show/rating", "rating_page.html");
    expectSavedItem(getYahooIndInfo(saved.siteUrl() + "/jp/auction/k1122334455", test::itemPageSettings(session)));

    // Profile, pictures and description are the very constants the helper compares with; the
    // condition text やや傷や汚れあり has to come out as 3.
    test::AuctionSite simulated;
    simulated.addSeller({.id = "nekomaru_do",
                         .shownName = "ねこまる堂",
                         .profile = PROFILE,
                         .ratingTotal = "2345",
                         .goodShare = "99.9%"});
    simulated.addItem({.auctionId = "k1122334455",
                       .sellerId = "nekomaru_do",
                       .pictures = PICTURES,
                       .description = DESCRIPTION,
                       .details = {{"商品の状態", "やや傷や汚れあり"},
                                   {"発送元の地域", "大阪府"},
                                   {"発送までの日数", "支払い手続きから2～3日で発送"}}});
    expectSavedItem(getYahooIndInfo(simulated.itemUrl("k1122334455"), test::itemPageSettings(session)));
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(SavedPagesTest, SavedSellerPageInShiftJis) {
    serve("/seller/nekomaru_do", "seller_page_sjis.html");
    const SellerProfileResult result = getSellerProfile(saved.sellerUrl("nekomaru_do"));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.profile, PROFILE);
    // The rating address must come back in full, with the local site in front and a plain &
    // between its parameters.
    EXPECT_EQ(result.ratingUrl, saved.siteUrl() + "/jp/show/rating?userID=nekomaru_do&role=seller");
}

// A status of 404 or 503 must not end as a plain failed fetch: each notice keeps a code of its
// own.
TEST_F(SavedPagesTest, SavedNoticePagesGiveTheirCodes) {
    serve("/ended.html", "item_ended.html");
    serve("/deleted.html", "no_item.html", 404);
    serve("/limit.html", "access_limit.html", 503);
    EXPECT_EQ(getYahooUrlInfo(saved.siteUrl() + "/ended.html", 0, baseUrls).code, YAHOO_AUCTION_ENDED);
    EXPECT_EQ(getYahooUrlInfo(saved.siteUrl() + "/deleted.html", 0, baseUrls).code, YAHOO_NO_ITEM);
    EXPECT_EQ(getYahooUrlInfo(saved.siteUrl() + "/limit.html", 0, baseUrls).code, YAHOO_ACCESS_LIMIT);

    // A term that is no seller: the seller page says so, then the search finds nothing.
    serve("/seller/ブリキ+宇宙戦艦+未開封", "seller_not_found.html", 404);
    serve("/search/search", "keyword_no_match.html");
    // The term's blanks reach the site as plus signs, which is why the seller path served above is
    // written with them.
    EXPECT_EQ(getYahooUrlInfo("ブリキ 宇宙戦艦 未開封", 0, baseUrls).code, YAHOO_NO_MATCH);
    // Three notice pages, one seller page and one search make five, so a repeated or additional
    // request would fail here.
    EXPECT_EQ(saved.requests().size(), 5u);
}

}  // namespace
}  // namespace torineo
