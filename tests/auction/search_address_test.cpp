/*
 * Checks how search terms and the user's settings become the auction site's addresses. Condition
 * flags and the sort order go from the session through createBaseYahooUrl into address templates,
 * whose bracketed placeholders stay open for the term and page of a later request. The smaller
 * steps, which are joining words, listing conditions and choosing sort codes, are also tested
 * alone with tables of cases. No page is fetched; the results are compared as text.
 */
#include "auction/search_address.h"

#include <gtest/gtest.h>

#include "core/site_addresses.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

class SearchAddressTest : public ::testing::Test {
protected:
    // Made-up hosts let the expected addresses be written out in full. They also show which one is
    // used: seller and search pages take the first, auction pages the second.
    void SetUp() override { setSiteAddresses({"https://auction.test", "https://item.test", "https://market.test"}); }
    test::TempWorkDir workDir;
    Session session;
};

// A run of white space, the ideographic space included, becomes one joiner, and none is left at
// the ends. The joiner is a plus sign when encoding and a blank otherwise. In the first case "PC
// a/b&c" gives "PC+a/b%26c": the slash stays while the ampersand is escaped.
TEST_F(SearchAddressTest, LinkKeywordJoinsTheWords) {
    struct Case {
        std::string term;
        bool encode;
        std::string joined;
    };
    const std::vector<Case> cases = {
        {"ノート\u3000PC  a/b&c", true, "%E3%83%8E%E3%83%BC%E3%83%88+PC+a/b%26c"},
        {"ノート\u3000PC  a/b&c", false, "ノート PC a/b&c"},
        {" \t Az09-._~/ \u3000", true, "Az09-._~/"},
        {"100% +off? #1 =x", true, "100%25+%2Boff%3F+%231+%3Dx"},
        {"line\r\nbreak", false, "line break"},
        {"\u3000 ", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(linkKeyword(c.term, c.encode), c.joined) << c.term;
    // Without the second argument the term is encoded.
    EXPECT_EQ(linkKeyword("a b"), "a+b");
}

// The byte FF occurs nowhere in valid UTF-8.
TEST_F(SearchAddressTest, LinkKeywordRefusesTextThatIsNotUtf8) { EXPECT_THROW(linkKeyword("bad\xFF"), std::exception); }

// The flags stand for 1, 3, 4, 5, 6 and 7 in that order; there is no 2. Numbers of the set flags
// are joined by an encoded comma, so the first and fourth give "1%2C5", and no flag gives an empty
// text.
TEST_F(SearchAddressTest, ConditionSetFollowsTheFlags) {
    struct Case {
        std::array<bool, 6> flags;
        std::string conditionSet;
    };
    const std::vector<Case> cases = {
        {{true, false, false, true, false, false}, "1%2C5"},
        {{true, true, true, true, true, true}, "1%2C3%2C4%2C5%2C6%2C7"},
        {{false, false, false, false, false, true}, "7"},
        {{false, false, false, false, false, false}, ""},
    };
    for (const Case& c : cases) {
        // The session is shared by all cases, so every flag is written each round and none carries
        // over.
        session.stcDefineIni.yahooNewStatus = c.flags[0];
        session.stcDefineIni.yahooUsedLikeNewStatus = c.flags[1];
        session.stcDefineIni.yahooUsedVeryGoodStatus = c.flags[2];
        session.stcDefineIni.yahooUsedGood1Status = c.flags[3];
        session.stcDefineIni.yahooUsedGood2Status = c.flags[4];
        session.stcDefineIni.yahooUsedAcceptableStatus = c.flags[5];
        const ProductStatusResult result = getYahooProductStatus(session.stcDefineIni);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(result.conditionSet, c.conditionSet);
    }
}

// Both lookups read the same order text. An absent or unknown text falls back to 22, new and d.
// The case 安い順 is only the tail of a known order and still falls back, so the whole text has to
// match.
TEST_F(SearchAddressTest, ExtractOrderGivesSelectCodeAndSortKeys) {
    struct Case {
        std::optional<std::string> order;
        std::string select;
        std::string s1;
        std::string o1;
    };
    const std::vector<Case> cases = {
        {"おすすめ順", "23", "score2", "d"},
        {"人気順", "22", "popular", "d"},
        {"新着順", "22", "new", "d"},
        {"現在価格の安い順", "1", "cbids", "a"},
        {"現在価格の高い順", "2", "cbids", "d"},
        {"入札件数の多い順", "3", "bids", "a"},
        {"入札件数の少ない順", "4", "bids", "d"},
        {"残り時間の短い順", "5", "end", "a"},
        {"残り時間の長い順", "6", "end", "d"},
        {"即決価格の安い順", "7", "bidorbuy", "a"},
        {"即決価格の高い順", "8", "bidorbuy", "d"},
        {"注目のオークション順", "22", "featured", "d"},
        {"安い順", "22", "new", "d"},
        {std::nullopt, "22", "new", "d"},
    };
    for (const Case& c : cases) {
        session.stcOption.comdef.yahooExtractOrder = c.order;
        const std::string name = c.order.value_or("(absent)");
        EXPECT_EQ(getSelectCode(session.stcOption).selectCode, c.select) << name;
        const SortKeysResult keys = getS1andO1Type(session.stcOption);
        EXPECT_EQ(keys.s1, c.s1) << name;
        EXPECT_EQ(keys.o1, c.o1) << name;
    }
}

TEST_F(SearchAddressTest, RunTemplatesLeaveTermAndPageOpen) {
    // With no built values, the select code, condition and page size stay open as placeholders
    // too.
    EXPECT_EQ(baseYahooSellerUrl({}),
              "https://auction.test/seller/[出品者名]?select=[セレクトコード]&sid=[出品者名]&istatus=[商品状態]"
              "&b=[取得ページ]&n=[ページサイズ]&slider=undefined");
    EXPECT_EQ(yahooAuctionIdTemplate(), "https://item.test/jp/auction/[オークションID]");

    // Only this flag is set, yet the addresses below hold 1 as well as 5, because a fresh session
    // already has the new condition switched on.
    session.stcDefineIni.yahooUsedGood1Status = true;
    session.stcOption.comdef.yahooExtractOrder = "入札件数の多い順";
    const BaseUrlResult built = createBaseYahooUrl(session.stcOption, session.stcDefineIni);
    ASSERT_FALSE(built.failed);
    EXPECT_EQ(baseYahooSellerUrl(built.urls),
              "https://auction.test/seller/[出品者名]?select=3&sid=[出品者名]&istatus=1%2C5&b=[取得ページ]&n=20"
              "&slider=undefined");
    // The seller address carries the order as select=3, the keyword address as s1=bids and o1=a.
    EXPECT_EQ(baseYahooKeywordUrl(built.urls),
              "https://auction.test/search/search?p=[キーワード]&va=[キーワード]&istatus=1%2C5&exflg=1&b=[取得ページ]"
              "&n=20&s1=bids&o1=a&mode=2");
    EXPECT_TRUE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
