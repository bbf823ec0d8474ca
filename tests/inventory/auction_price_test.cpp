/*
 * Checks how price texts from an auction page become whole amounts, going from one text with its
 * tax note, through the choice between two prices, to a page fragment with several labelled
 * prices. Unreadable or too large amounts must throw and not yield a number, while a price that is
 * absent is an empty optional.
 */
#include "inventory/auction_price.h"

#include <gtest/gtest.h>

namespace torineo {
namespace {

TEST(PriceAmount, ValueAndTaxNote) {
    // A note with a plain tax amount is added, so 1,000 and 100 give 1100; a tax-included amount
    // replaces the value; a note without an amount changes nothing. The value may contain the note
    // as well, as in "900円(税 90円)", and the tax must still count once: 990.
    const struct {
        std::string value;
        std::string note;
        long long amount;
    } cases[] = {
        {"1,000円（税 0 円）", "（税 0 円）", 1000},
        {"1,000円", "（税 100 円）", 1100},
        {"900円(税 90円)", "(税 90円)", 990},
        // The tax-included amount is the price itself, not an addition to it.
        {"1,000円（税込 1,100 円）", "（税込 1,100 円）", 1100},
        {"1,000円(税込1,100円)", "(税込1,100円)", 1100},
        {" 2,000円 ", "", 2000},
        {"1000", "（税）", 1000},
        // A note that only says the tax is included leaves the value as it is.
        {"5,000円（税込）", "（税込）", 5000},
        {"5,000円", "(税込)", 5000},
        {"9223372036854775806", "（税 1 円）", 9223372036854775807},
    };
    // All rows share this line, so the message prints the two texts to tell which one failed.
    for (const auto& c : cases) EXPECT_EQ(priceAmount(c.value, c.note), c.amount) << c.value << " / " << c.note;
}

TEST(PriceAmount, TextThatIsNoNumberThrows) {
    // The first text fails in the value, the next in the note's amount; std::ignore takes the
    // result that is not wanted.
    EXPECT_ANY_THROW(std::ignore = priceAmount("価格未定", "（税 0 円）"));
    EXPECT_ANY_THROW(std::ignore = priceAmount("1,000円", "（税 不明 円）"));
    // Beyond 64 bits with its tax: never a wrapped number.
    EXPECT_ANY_THROW(std::ignore = priceAmount("9223372036854775807", "（税 1 円）"));
    // The lower end of the range: one less than the smallest 64-bit value. The table above has the
    // upper counterpart that just fits, 9223372036854775806 plus 1.
    EXPECT_ANY_THROW(std::ignore = priceAmount("-9223372036854775808", "（税 -1 円）"));
}

TEST(AuctionPrice, IsTheLargerOfTheTwoShown) {
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((AuctionPrices{1000, 3000}.auctionPrice()), 3000);
    EXPECT_EQ((AuctionPrices{5000, 3000}.auctionPrice()), 5000);
    EXPECT_EQ((AuctionPrices{std::nullopt, 3000}.auctionPrice()), 3000);
    EXPECT_EQ((AuctionPrices{1000, std::nullopt}.auctionPrice()), 1000);
    // With neither price there is no result, which differs from a price of 0.
    EXPECT_EQ((AuctionPrices{}.auctionPrice()), std::nullopt);
}

TEST(AuctionPrices, LabelsValuesAndNotesPairByPosition) {
    // Shipping comes first and is not a price asked for, but it still takes up a position. 現在 is
    // the second label and pairs with the second value and note, 1,200 + 120 = 1320; 価格 is third
    // and takes the tax-included 2,200. Leaving out the shipping label alone would shift 現在 onto
    // 800. Some class attributes carry an extra x or y, so matching must allow for more classes.
    const HtmlDocument page = HtmlDocument::parse(
        R"(<dl class="sc-1f0603b0-0 bwvXmC">)"
        R"(<dt class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB x">送料</dt><dd class="sc-1f0603b0-1 eNGAca">800円)"
        R"(<span class="gv-u-fontSize12--s5WnvVgDScOXPWU7Mgqd">（税 0 円）</span></dd>)"
        R"(<dt class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB x">現在</dt><dd class="sc-1f0603b0-1 eNGAca">1,200円)"
        R"(<span class="gv-u-fontSize12--s5WnvVgDScOXPWU7Mgqd y">（税 120 円）</span></dd>)"
        R"(<dt class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB">価格</dt><dd class="sc-1f0603b0-1 eNGAca">2,000円)"
        R"(<span class="gv-u-fontSize12--s5WnvVgDScOXPWU7Mgqd">（税込 2,200 円）</span></dd></dl>)");
    const AuctionPrices prices = readAuctionPrices(*page.first(HtmlQuery("dl")));
    EXPECT_EQ(prices.current, 1320);
    EXPECT_EQ(prices.buyNow, 2200);
}

TEST(AuctionPrices, LabelWithoutTaxNoteThrows) {
    const HtmlDocument page = HtmlDocument::parse(
        R"(<dl class="sc-1f0603b0-0 bwvXmC"><dt class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB">現在</dt>)"
        R"(<dd class="sc-1f0603b0-1 eNGAca">1,200円</dd></dl>)");
    // One label and one value but no note: the three cannot be paired, and the price must not pass
    // as untaxed.
    EXPECT_ANY_THROW(std::ignore = readAuctionPrices(*page.first(HtmlQuery("dl"))));
}

}  // namespace
}  // namespace torineo
