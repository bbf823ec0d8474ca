/*
 * Checks how a search term or an auction ID is turned into requests and how the answers become
 * result codes. getYahooUrlInfo tries a term that is an address directly, then as a seller's list
 * and then as a keyword search; with an ID it asks for the item page only. A page that is read or
 * an access limit ends the search, while a seller's list without entries or a failed fetch leads
 * on to the next address. getYahooHtml fetches one address. The base URLs must be built after the
 * site addresses are set.
 */
#include "auction/page_fetch.h"

#include <gtest/gtest.h>

#include "auction/search_address.h"
#include "core/site_addresses.h"
#include "core/text_codec.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/session_parts.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// Nothing listens on port 1 of the loopback host: connections are refused at once.
constexpr const char* DEAD_HOST = "http://127.0.0.1:1";

std::vector<std::string> titlesOn(const HtmlDocument& page) {
    std::vector<std::string> titles;
    for (const HtmlElement& entry : page.every(HtmlQuery("li").classNamed("Product"))) {
        // value() throws when the attribute is missing, so an entry without a title fails the test
        // instead of dropping out of the list.
        titles.push_back(
            entry.first(HtmlQuery("a").classContains("Product__imageLink "))->attribute("data-auction-title").value());
    }
    return titles;
}

class PageFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        site.addSeller({.id = "yamada", .shownName = "山田 太郎"});
        // With x2001 below the seller has 26 running items: 20 on the first page and 6 on the
        // second. The ended x2002 is not listed.
        for (int n = 1; n <= 25; ++n) {
            site.addItem({.auctionId = "x" + std::to_string(1000 + n),
                          .sellerId = "yamada",
                          .title = "ノートパソコン " + std::to_string(n)});
        }
        site.addItem({.auctionId = "x2001", .sellerId = "yamada", .title = "デジタル カメラ 一眼"});
        site.addItem({.auctionId = "x2002", .sellerId = "yamada", .title = "古い カメラ", .ended = true});
        site.pointSiteAddressesHere();
        baseUrls = test::builtBaseUrls(session);
    }

    test::TempWorkDir workDir;
    test::AuctionSite site;
    Session session;
    YahooBaseUrls baseUrls;
};

TEST_F(PageFetchTest, EveryResultCodeComesFromTheSite) {
    struct Case {
        const char* name;
        std::string term;
        bool byId;
        int code;
        std::string firstTitle;  // of the list entries, or of the item page
    };
    // Only "x-1" is malformed as an ID; "x9999" is well formed but unknown, and the two get
    // different codes. The byte 0xFF cannot occur in UTF-8, so that term fails before any address
    // can be made from it.
    const std::vector<Case> cases = {
        {"seller's list", "yamada", false, YAHOO_PAGE_READ, "ノートパソコン 1"},
        {"keyword search", "デジタル\u3000カメラ", false, YAHOO_PAGE_READ, "デジタル カメラ 一眼"},
        {"direct address", site.itemUrl("x1002"), false, YAHOO_PAGE_READ, "ノートパソコン 2"},
        {"auction ID", "x1003", true, YAHOO_PAGE_READ, "ノートパソコン 3"},
        {"unknown auction ID", "x9999", true, YAHOO_NO_ITEM, ""},
        {"invalid seller ID", site.ratingUrl("nobody"), false, YAHOO_ID_INVALID, ""},
        {"ended auction", "x2002", true, YAHOO_AUCTION_ENDED, ""},
        {"keyword without results", "存在しない品", false, YAHOO_NO_MATCH, ""},
        {"term of blanks only", "\u3000 ", false, YAHOO_NO_ADDRESS, ""},
        {"malformed auction ID", "x-1", true, YAHOO_NO_PAGE, ""},
        {"term that is not text", "yamada\xFF", false, YAHOO_ADDRESS_FAILED, ""},
    };
    for (const Case& c : cases) {
        // The page number counts from zero, so 0 asks for the entries from offset 1.
        const YahooPageResult result = getYahooUrlInfo(c.term, 0, baseUrls, c.byId);
        EXPECT_EQ(result.code, c.code) << c.name;
        // A page is handed back with YAHOO_PAGE_READ and with no other code, so callers may use it
        // only after checking the code.
        ASSERT_EQ(result.page.has_value(), c.code == YAHOO_PAGE_READ) << c.name;
        if (!result.page) continue;
        const std::vector<std::string> titles = titlesOn(*result.page);
        const auto heading = result.page->first(HtmlQuery("h1"));
        // An item page has no list entries, so its heading is compared instead of the first title.
        EXPECT_EQ(titles.empty() ? heading->text() : titles.front(), c.firstTitle) << c.name;
    }
    // These outcomes are answers of the site or of the term itself, not failed fetches, so none of
    // them is logged.
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(PageFetchTest, AccessLimitPageEndsTheSearch) {
    site.limitAccessAfter(0);
    for (bool byId : {false, true}) {
        const YahooPageResult result = getYahooUrlInfo(byId ? "x1001" : "yamada", 0, baseUrls, byId);
        EXPECT_EQ(result.code, YAHOO_ACCESS_LIMIT);
        EXPECT_FALSE(result.page);
    }
    // The seller search met the limit; the keyword search was never asked.
    EXPECT_EQ(site.requests().size(), 2u);
}

TEST_F(PageFetchTest, AccessLimitIsLookedForFirst) {
    site.addFile("/both.html",
                 "<html><body><p>" + std::string(YAHOO_NONE7) + "</p><p>該当する商品はありません</p></body></html>");
    // The page carries both notices. Taken for a search without a match, it would send the search
    // on to the next address although the site has stopped answering.
    EXPECT_EQ(getYahooUrlInfo(site.siteUrl() + "/both.html", 0, baseUrls).code, YAHOO_ACCESS_LIMIT);
}

TEST_F(PageFetchTest, SellerListIsPagedByOffset) {
    const YahooPageResult second = getYahooUrlInfo("yamada", 1, baseUrls);
    ASSERT_EQ(second.code, YAHOO_PAGE_READ);
    EXPECT_EQ(titlesOn(*second.page),
              (std::vector<std::string>{"ノートパソコン 21", "ノートパソコン 22", "ノートパソコン 23",
                                        "ノートパソコン 24", "ノートパソコン 25", "デジタル カメラ 一眼"}));
    ASSERT_EQ(site.requests().size(), 1u);
    // Page 1 begins at offset 1 * 20 + 1 = 21. The seller's ID fills two places, the path and the
    // sid parameter.
    EXPECT_EQ(site.requests()[0], "/seller/yamada?select=22&sid=yamada&istatus=1&b=21&n=20&slider=undefined");
}

TEST_F(PageFetchTest, SellerWithoutMoreItemsFallsBackToTheKeywordSearch) {
    // Offset 2 * 20 + 1 = 41 lies past the 26 running items, so the list is empty. The keyword
    // search is then asked at the same offset, and since no title contains "yamada", its code is
    // the one returned.
    EXPECT_EQ(getYahooUrlInfo("yamada", 2, baseUrls).code, YAHOO_NO_MATCH);
    const std::vector<std::string> requests = site.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], "/search/search?p=yamada&va=yamada&istatus=1&exflg=1&b=41&n=20&s1=new&o1=d&mode=2");
}

TEST_F(PageFetchTest, KeywordFillsBothPlacesEncoded) {
    ASSERT_EQ(getYahooUrlInfo("ノート\u3000PC  a/b&c", 0, baseUrls).code, YAHOO_NO_MATCH);
    const std::vector<std::string> requests = site.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The ideographic space and the run of two blanks each become one plus sign. The slash stays
    // as it is, while "&" turns into %26; left alone it would end the parameter and cut off the
    // rest of the keyword.
    const std::string joined = "%E3%83%8E%E3%83%BC%E3%83%88+PC+a/b%26c";
    EXPECT_TRUE(requests[0].starts_with("/seller/" + joined + "?select=22&sid=" + joined + "&")) << requests[0];
    EXPECT_TRUE(requests[1].starts_with("/search/search?p=" + joined + "&va=" + joined + "&")) << requests[1];
}

TEST_F(PageFetchTest, ErrorStatusWithoutNoticeIsAPage) {
    site.addFile("/gone.html", "<html><body><h1>Not Found</h1></body></html>", "text/html", 404);
    const YahooPageResult result = getYahooUrlInfo(site.siteUrl() + "/gone.html", 0, baseUrls);
    // The HTTP status does not decide: a 404 whose body holds none of the known notices is handed
    // back like any other page.
    ASSERT_EQ(result.code, YAHOO_PAGE_READ);
    EXPECT_EQ(result.page->first(HtmlQuery("h1"))->text(), "Not Found");
}

TEST_F(PageFetchTest, BodyIsDecodedByItsBytesNotItsHeader) {
    const std::string text =
        "<html><body><p>ご覧いただきありがとうございます。丁寧に梱包して発送いたします。"
        "落札後は三日以内にお支払いをお願いします。</p></body></html>";
    // The bytes are CP932 while the header claims UTF-8. Decoding by the header would garble the
    // text compared below.
    site.addFile("/sjis.html", encodeCp932(text).value(), "text/html; charset=UTF-8");
    const YahooPageResult result = getYahooHtml(site.siteUrl() + "/sjis.html");
    ASSERT_EQ(result.code, YAHOO_PAGE_READ);
    EXPECT_EQ(
        result.page->first(HtmlQuery("p"))->text(),
        "ご覧いただきありがとうございます。丁寧に梱包して発送いたします。落札後は三日以内にお支払いをお願いします。");
}

TEST_F(PageFetchTest, FailedFetchIsLoggedWithItsAddress) {
    // One address cannot be reached and the other delivers bytes that no decoder accepts. Both end
    // in the same code, so only the address in the log tells which page it was.
    site.addFile("/broken.html", test::undecodableBytes());
    const std::vector<std::string> urls = {std::string(DEAD_HOST) + "/x", site.siteUrl() + "/broken.html"};
    for (const std::string& url : urls) {
        const YahooPageResult result = getYahooHtml(url);
        EXPECT_EQ(result.code, YAHOO_FETCH_FAILED);
        EXPECT_FALSE(result.page);
    }
    EXPECT_EQ(test::loggedMessages(), (std::vector<std::string>{"予期せぬエラー:" + urls[0] + ", エラーコード:91",
                                                                "予期せぬエラー:" + urls[1] + ", エラーコード:91"}));
}

TEST_F(PageFetchTest, FailedFetchByIdEndsTheSearchAtOnce) {
    // The base URLs are left as SetUp() built them, yet the fetch fails: the address of an item
    // page is taken from the current site addresses at the time of the call.
    setSiteAddresses({site.siteUrl(), DEAD_HOST, "https://market.test"});
    const YahooPageResult result = getYahooUrlInfo("x1001", 0, baseUrls, true);
    EXPECT_EQ(result.code, YAHOO_FETCH_FAILED);
    EXPECT_FALSE(result.page);
    // The first address still points at the running site, so the empty list shows that no other
    // search was tried after the failure.
    EXPECT_TRUE(site.requests().empty());
    EXPECT_EQ(test::loggedMessages().size(), 1u);
}

TEST_F(PageFetchTest, FailedFetchOfATermTriesTheOtherAddresses) {
    // The direct address is dead; the seller's list still answers.
    EXPECT_EQ(getYahooUrlInfo(std::string(DEAD_HOST) + "/yamada", 0, baseUrls).code, YAHOO_NO_MATCH);
    // The seller's list and the keyword search were both asked, and the code of the last one
    // replaces the earlier failure.
    EXPECT_EQ(site.requests().size(), 2u);

    setSiteAddresses({DEAD_HOST, DEAD_HOST, "https://market.test"});
    // Searches by term use the base URLs, so they are built again to make the dead addresses
    // count.
    baseUrls = test::builtBaseUrls(session);
    const YahooPageResult result = getYahooUrlInfo("yamada", 0, baseUrls);
    EXPECT_EQ(result.code, YAHOO_FETCH_FAILED);
    EXPECT_FALSE(result.page);
    // One message comes from the direct address above and two from this search, for the seller's
    // list and the keyword search; "yamada" is no address and is not fetched directly.
    EXPECT_EQ(test::loggedMessages().size(), 3u);
}

}  // namespace
}  // namespace torineo
