#pragma once
// The three marketplace prices of an item, worked out from its auction price
// with the selling-price table and the deficit stopper of the options.

#include <optional>
#include <vector>

#include "records/option_record.h"

namespace torineo {

struct ListingPrices {
    long long putupPrice = 0;  // selling price
    long long akajiPrice = 0;  // floor price of the automatic pricing rule
    long long upperPrice = 0;  // ceiling price of the automatic pricing rule
};

// The search tool floors at the stopper's share of the auction price; the
// inventory tool, when no share applies, floors at the auction price itself.
enum class FloorRule { SearchTool, InventoryTool };

// The selling price from the first row covering the auction price, in table
// order; nothing when no row covers it. Throws for a cell that is no number.
std::optional<long long> tableSellingPrice(long long auctionPrice, const std::vector<PriceRow>& priceTable);

// All three are 0 for an absent auction price. Throws when a cell the walk
// reaches does not convert to a number.
ListingPrices calculatePrices(std::optional<long long> auctionPrice, const std::vector<PriceRow>& priceTable,
                              const std::vector<StopperRow>& defStopper, FloorRule rule);

// The same with the tables of `options`.
ListingPrices calculatePrices(std::optional<long long> auctionPrice, const option_Ty& options,
                              FloorRule rule = FloorRule::SearchTool);

}  // namespace torineo
