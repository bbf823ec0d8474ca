#include "inventory/invent_record.h"

#include <gtest/gtest.h>

namespace torineo {
namespace {

TEST(AuctionIdOfSku, IsTheTextAfterTheLastUnderscore) {
    const struct {
        std::string sku;
        std::optional<std::string> auctionId;
    } cases[] = {
        {"ANY_x123456789", "x123456789"}, {"A_B_C", "C"},     {"OTHER_x1", "x1"}, {"ANY_", ""},
        {"NOUNDERSCORE", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(getAuctionIdToSku(c.sku), c.auctionId) << c.sku;
}

}  // namespace
}  // namespace torineo
