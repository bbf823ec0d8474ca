#include "listing/prices.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/failure.h"
#include "core/number_text.h"

namespace torineo {

namespace {

constexpr double CEILING_FACTOR = 1.2;

// Real to whole yen, toward zero; a value beyond the integer range is a
// failure rather than undefined behaviour.
long long truncated(double value) {
    // 2^63 is exact as a double; every double below it fits.
    constexpr double LIMIT = 9223372036854775808.0;
    if (!(value > -LIMIT && value < LIMIT)) raiseFailure("the amount " + std::to_string(value) + " is out of range");
    return static_cast<long long>(value);
}

long long sum(long long a, long long b) {
    long long result = 0;
    if (__builtin_add_overflow(a, b, &result)) raiseFailure("the amount is out of range");
    return result;
}

// A cell holds a number or a numeric text as an editor stored it.
long long integerCell(const OptionValue& cell) {
    if (const auto* whole = std::get_if<long long>(&cell)) return *whole;
    if (const auto* real = std::get_if<double>(&cell)) return truncated(*real);
    return toInteger(std::get<std::string>(cell));
}

double realCell(const OptionValue& cell) {
    if (const auto* whole = std::get_if<long long>(&cell)) return static_cast<double>(*whole);
    if (const auto* real = std::get_if<double>(&cell)) return *real;
    return toReal(std::get<std::string>(cell));
}

// The walk does not sort the rows: it stops at the first row that starts
// above the price, and the last row passed before it decides.
long long floorPrice(long long price, const std::vector<StopperRow>& defStopper, FloorRule rule) {
    double ratio = 0.0;
    long long shipping = 0;
    for (const StopperRow& row : defStopper) {
        if (integerCell(row[0]) > price) break;
        ratio = static_cast<double>(integerCell(row[1])) / 100.0;
        shipping = integerCell(row[2]);
    }
    if (rule == FloorRule::InventoryTool && !(ratio > 0.0)) return sum(price, shipping);
    return sum(truncated(static_cast<double>(price) * ratio), shipping);
}

}  // namespace

std::optional<long long> tableSellingPrice(long long auctionPrice, const std::vector<PriceRow>& priceTable) {
    for (const PriceRow& row : priceTable) {
        if (integerCell(row[0]) <= auctionPrice && auctionPrice <= integerCell(row[1])) {
            return sum(truncated(static_cast<double>(auctionPrice) * realCell(row[2])), integerCell(row[3]));
        }
    }
    return std::nullopt;
}

ListingPrices calculatePrices(std::optional<long long> auctionPrice, const std::vector<PriceRow>& priceTable,
                              const std::vector<StopperRow>& defStopper, FloorRule rule) {
    if (!auctionPrice) return {};
    ListingPrices prices;
    prices.putupPrice = tableSellingPrice(*auctionPrice, priceTable).value_or(0);
    prices.upperPrice = truncated(static_cast<double>(prices.putupPrice) * CEILING_FACTOR);
    prices.akajiPrice = floorPrice(*auctionPrice, defStopper, rule);
    return prices;
}

ListingPrices calculatePrices(std::optional<long long> auctionPrice, const option_Ty& options, FloorRule rule) {
    return calculatePrices(auctionPrice, options.priceTable, options.defStopper, rule);
}

}  // namespace torineo
