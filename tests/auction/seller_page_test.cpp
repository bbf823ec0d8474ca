/*
 * Checks the reading of a seller's details and the test that accepts or refuses the seller. The
 * seller page gives the profile and the address of the rating page, the rating page gives the
 * total and the share of good ratings, and these two figures are then held against the thresholds
 * in the session. A simulated site serves the pages with chosen parts missing or malformed, so
 * that each kind of failure can be told from the others.
 */
#include "auction/seller_page.h"

#include <gtest/gtest.h>

#include "auction/page_fetch.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::AuctionSeller;
using test::SellerPart;

// Port 1 of the local machine, where no server is expected to listen, so the connection fails
// without leaving the machine.
constexpr const char* DEAD_PAGE = "http://127.0.0.1:1/seller/x";

class SellerPageTest : public ::testing::Test {
protected:
    test::TempWorkDir workDir;
    test::AuctionSite site;
    Session session;
};

TEST_F(SellerPageTest, ProfileAndRatingAddressFromTheSellerPage) {
    site.addSeller({.id = "neko", .profile = "はじめまして。\r\n 猫グッズを出品しています。\n"});
    const SellerProfileResult result = getSellerProfile(site.sellerUrl("neko"));
    EXPECT_EQ(result.code, 0);
    // Line breaks go; blanks stay.
    EXPECT_EQ(result.profile, "はじめまして。 猫グッズを出品しています。");
    EXPECT_EQ(result.ratingUrl, site.ratingUrl("neko"));
}

// What was read before the failure is kept: with only the rating link missing, the profile is
// still returned beside the error code. The rating address is empty in every case.
TEST_F(SellerPageTest, SellerPageThatCannotBeReadGivesItsCode) {
    struct Case {
        const char* name;
        std::set<SellerPart> omitted;
        int code;
        bool profile;
    };
    const std::vector<Case> cases = {
        {"no profile block", {SellerPart::ProfileBlock}, SELLER_PAGE_INCOMPLETE, false},
        {"no profile text", {SellerPart::Message}, SELLER_PAGE_INCOMPLETE, false},
        {"one link only", {SellerPart::RatingLinkItem}, SELLER_PAGE_INCOMPLETE, true},
    };
    for (const Case& c : cases) {
        // The same id is added again each round, and the newest definition has to replace the one
        // before.
        site.addSeller({.id = "s", .omitted = c.omitted});
        const SellerProfileResult result = getSellerProfile(site.sellerUrl("s"));
        EXPECT_EQ(result.code, c.code) << c.name;
        EXPECT_EQ(result.profile.has_value(), c.profile) << c.name;
        EXPECT_FALSE(result.ratingUrl) << c.name;
    }
    // A page that never arrives has a code different from one that arrives incomplete.
    const SellerProfileResult dead = getSellerProfile(DEAD_PAGE);
    EXPECT_EQ(dead.code, YAHOO_FETCH_FAILED);
    EXPECT_FALSE(dead.profile);
}

// Blanks around the figures are allowed, and a missing share counts as 0.0 without failure. A
// total such as "1,520" fails and leaves both figures at zero, though the share is readable. A bad
// share fails but keeps the total of 320. Texts like "inf" and "nan", which common number parsers
// accept, must be refused.
TEST_F(SellerPageTest, RatingsFromTheRatingPage) {
    struct Case {
        const char* total;
        std::optional<std::string> share;
        bool failed;
        long long sum;
        double good;
    };
    const std::vector<Case> cases = {
        {"1520", "99.8%", false, 1520, 99.8},   {" 12 ", " 100 % ", false, 12, 100.0},
        {"320", std::nullopt, false, 320, 0.0}, {"1,520", "99.8%", true, 0, 0.0},
        {"320", "良好", true, 320, 0.0},        {"320", "inf%", true, 320, 0.0},
        {"320", "nan", true, 320, 0.0},
    };
    for (const Case& c : cases) {
        site.addSeller({.id = "r", .ratingTotal = c.total, .goodShare = c.share});
        const EvaluationResult result = getEvaluation(site.ratingUrl("r"));
        EXPECT_EQ(result.failed, c.failed) << c.total;
        EXPECT_EQ(result.ratingSum, c.sum) << c.total;
        EXPECT_DOUBLE_EQ(result.ratingGood, c.good) << c.total;
    }
}

TEST_F(SellerPageTest, RatingPageWithoutFiguresGivesZeros) {
    // The site's page for an unknown seller shows no figures at all.
    const EvaluationResult unknown = getEvaluation(site.ratingUrl("nobody"));
    // Figures that are absent are no failure, unlike figures that are present but unreadable.
    EXPECT_FALSE(unknown.failed);
    EXPECT_EQ(unknown.ratingSum, 0);
    EXPECT_EQ(unknown.ratingGood, 0.0);

    const EvaluationResult dead = getEvaluation(DEAD_PAGE);
    EXPECT_TRUE(dead.failed);
    EXPECT_EQ(dead.ratingSum, 0);
}

// The limits themselves pass: 100 ratings and 98.0 percent are enough. The total is tested first,
// so 99 ratings with 10.0 percent, which miss both limits, give the code for the total.
TEST_F(SellerPageTest, SellerTestAgainstTheThresholds) {
    session.stcOption.comdef.yahooRatingSum = 100;
    session.stcOption.comdef.yahooRatingGood = 98.0;
    struct Case {
        long long sum;
        double good;
        int outcome;
    };
    const std::vector<Case> cases = {
        {100, 98.0, SELLER_PASSES},
        {99, 99.0, SELLER_RATING_SUM_LOW},
        {99, 10.0, SELLER_RATING_SUM_LOW},
        {5000, 97.9, SELLER_RATING_GOOD_LOW},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkYahooSellerInfo({std::nullopt, "s", "", c.sum, c.good}, session.stcOption), c.outcome)
            << c.sum << " " << c.good;
    }
    EXPECT_TRUE(test::loggedMessages().empty());
}

// Only the total's threshold is set. Figures that would meet any sensible limit still end in the
// failure code, with one logged message, because the share has nothing to be compared with.
TEST_F(SellerPageTest, SellerTestWithoutThresholdFails) {
    session.stcOption.comdef.yahooRatingSum = 100;
    EXPECT_EQ(checkYahooSellerInfo({std::nullopt, "s", "", 500, 100.0}, session.stcOption), SELLER_CHECK_FAILED);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

}  // namespace
}  // namespace torineo
