/*
 * Checks the listing record as a value: copies, moves and assignments keep its fields, and its
 * result refuses words it does not know. fullRecord fills a record from one text length and
 * expectFull compares against the same pattern, so a new field has to be added to both. The other
 * tests cover the auction ID taken from a SKU, a record with nothing decided and the conversions
 * of the result.
 */
#include "inventory/invent_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace torineo {
namespace {

TEST(AuctionIdOfSku, IsTheTextAfterTheLastUnderscore) {
    const struct {
        std::string sku;
        // Empty and absent differ: "ANY_" gives an empty ID, while a SKU without an underscore
        // gives none.
        std::optional<std::string> auctionId;
    } cases[] = {
        {"ANY_x123456789", "x123456789"}, {"A_B_C", "C"},     {"OTHER_x1", "x1"}, {"ANY_", ""},
        {"NOUNDERSCORE", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(getAuctionIdToSku(c.sku), c.auctionId) << c.sku;
}

// A record holding every field, its texts of `length` bytes, long ones
// reaching past what the SKU and ASIN keep in place.
inventURL_Ty fullRecord(std::size_t length) {
    inventURL_Ty record{12,
                        std::string(length, 's'),
                        std::string(length, 'a'),
                        std::string(length, 'p'),
                        LLONG_MAX,
                        -3,
                        std::nullopt,
                        std::string(length, 'r'),
                        LLONG_MIN};
    record.result = RESULT_DELETE;
    return record;
}

void expectFull(const inventURL_Ty& record, std::size_t length) {
    EXPECT_EQ(record.status, 12);
    EXPECT_EQ(record.sku, std::string(length, 's'));
    EXPECT_EQ(record.asin, std::string(length, 'a'));
    EXPECT_EQ(record.price, ReportValue(std::string(length, 'p')));
    EXPECT_EQ(record.price.number(), std::nullopt);
    EXPECT_EQ(record.entry.number(), LLONG_MAX);
    EXPECT_EQ(record.daysToShip, -3LL);
    EXPECT_EQ(record.result, RESULT_DELETE);
    EXPECT_EQ(record.remark, std::string(length, 'r'));
    EXPECT_EQ(record.auctionPrice, LLONG_MIN);
}

TEST(ListingRecord, KeepsEveryFieldThroughCopiesAndMoves) {
    // The lengths lie on both sides of 15 and 23 bytes, around which short texts kept in place
    // commonly give way to allocated ones, with empty and 300 as the extremes.
    for (const std::size_t length : {0, 1, 15, 16, 23, 24, 300}) {
        SCOPED_TRACE(length);
        const inventURL_Ty original = fullRecord(length);
        expectFull(original, length);
        inventURL_Ty copy = original;
        expectFull(copy, length);
        inventURL_Ty moved = std::move(copy);
        expectFull(moved, length);
        // The target starts at the other extreme, 300 bytes for an empty source and none
        // otherwise, so assignment has to replace long texts with empty ones and the reverse.
        inventURL_Ty assigned = fullRecord(length == 0 ? 300 : 0);
        assigned = original;
        expectFull(assigned, length);
        assigned = fullRecord(300);
        assigned = std::move(moved);
        expectFull(assigned, length);
        // What was moved from can be given new values.
        moved = original;
        expectFull(moved, length);
    }
}

TEST(ListingRecord, StartsWithNothingDecided) {
    const inventURL_Ty record{std::nullopt, "ANY_x1",     "B01",        1500LL,      std::string(" 2"),
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_FALSE(record.status || record.daysToShip || record.result || record.remark || record.auctionPrice);
    EXPECT_EQ(reportValueText(record.price), "1500");
    EXPECT_EQ(reportValueText(record.entry), " 2");
    EXPECT_EQ(std::optional<std::string>(record.result), std::nullopt);
}

TEST(ListingRecord, ResultIsOneOfItsWords) {
    inventURL_Ty record;
    record.result = RESULT_UPDATE;
    EXPECT_EQ(std::optional<std::string>(record.result), "Update");
    record.result.reset();
    EXPECT_FALSE(record.result);
    // The words are matched exactly, so another letter case throws. Empty text throws too and does
    // not mean "no result"; reset() gives that.
    EXPECT_ANY_THROW(record.result = "update");
    EXPECT_ANY_THROW(record.result = "");
}

}  // namespace
}  // namespace torineo
