/*
 * Pins down how calculatePrices turns an auction price into a selling price, a floor and a
 * ceiling. The selling price comes from the first table row whose bounds hold the price, the floor
 * from a walk through the stopper rows, and the ceiling is 1.2 times the selling price, cut to an
 * integer. Fixed cases cover the arithmetic and the two floor rules, another test covers cells
 * that are no numbers, and a fixture file adds cases with results worked out elsewhere, read by
 * parseRows and parseCell.
 */
#include "listing/prices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/failure.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using Rule = FloorRule;

struct PriceCase {
    const char* name;
    std::optional<long long> price;
    // A row is start, end, factor and addition: 200 in the row from 101 to 300 gives 200 × 1.3 +
    // 30 = 290.
    std::vector<PriceRow> table;
    // A row is start, percentage and shipping: 200 at 80 percent plus 50 gives a floor of 210.
    std::vector<StopperRow> stopper;
    Rule rule;
    // Selling price, floor and ceiling, in this order.
    ListingPrices expected;
};

// Products are cut, not rounded: 100 × 1.15 is 114.99999999999999 as a double and gives 114, and
// the ceiling 114 × 1.2 = 136.8 gives 136. Rounding would give 115 and 138.
std::vector<PriceCase> priceCases() {
    // The last row whose start is not above the price applies: 100 gives 110 + 50 = 160, and 500
    // already takes the second row, 525 + 80 = 605.
    const std::vector<StopperRow> rising = {{0LL, 110LL, 50LL}, {500LL, 105LL, 80LL}};
    // At a price of 100 the first start, 500, is above it and ends the walk at once. With no row
    // found, the search tool's floor is 0 and the inventory tool's is the price itself.
    const std::vector<StopperRow> unsorted = {{500LL, 105LL, 80LL}, {0LL, 110LL, 50LL}};
    return {
        {"double product 114.99999999999999 truncates to 114",
         100,
         {{1LL, 1000LL, 1.15, 0LL}},
         {},
         Rule::SearchTool,
         {114, 0, 136}},
        {"row 101-300 times 1.3 plus 30", 200, {{101LL, 300LL, 1.3, 30LL}}, {}, Rule::SearchTool, {290, 0, 348}},
        {"ceiling of 999 is 1198", 999, {{1LL, 1000LL, 1.0, 0LL}}, {}, Rule::SearchTool, {999, 0, 1198}},
        {"magnification 0.33299999999999996 gives 332.99999999999994, so 332",
         1000,
         {{1LL, 5000LL, std::string("0.33299999999999996"), 0LL}},
         {},
         Rule::SearchTool,
         {332, 0, 398}},
        {"29 percent of 100 is 28.999999999999996, so 28", 100, {}, {{0LL, 29LL, 0LL}}, Rule::SearchTool, {0, 28, 0}},
        {"stopper below the second start", 100, {}, rising, Rule::SearchTool, {0, 160, 0}},
        {"stopper past the second start", 600, {}, rising, Rule::SearchTool, {0, 710, 0}},
        {"stopper at the second start", 500, {}, rising, Rule::SearchTool, {0, 605, 0}},
        {"unsorted stopper stops at its first row", 100, {}, unsorted, Rule::SearchTool, {0, 0, 0}},
        {"unsorted stopper, inventory tool floors at the price", 100, {}, unsorted, Rule::InventoryTool, {0, 100, 0}},
        {"unsorted stopper reaches the lower row past the higher start",
         600,
         {},
         unsorted,
         Rule::SearchTool,
         {0, 710, 0}},
        {"inventory tool, percentage 0 keeps price plus shipping",
         100,
         {},
         {{0LL, 0LL, 50LL}},
         Rule::InventoryTool,
         {0, 150, 0}},
        {"inventory tool, 80 percent plus shipping", 200, {}, {{100LL, 80LL, 50LL}}, Rule::InventoryTool, {0, 210, 0}},
        {"search tool, percentage 0 leaves the shipping", 100, {}, {{0LL, 0LL, 50LL}}, Rule::SearchTool, {0, 50, 0}},
        {"overlapping rows: the first applies",
         70,
         {{1LL, 100LL, 1.5, 0LL}, {50LL, 200LL, 2.0, 0LL}},
         {},
         Rule::SearchTool,
         {105, 0, 126}},
        {"price outside every row; floor still from the stopper",
         5000,
         {{1LL, 1000LL, 1.5, 0LL}},
         {{0LL, 90LL, 10LL}},
         Rule::SearchTool,
         {0, 4510, 0}},
        {"price in the gap between rows",
         150,
         {{1LL, 100LL, 1.5, 0LL}, {200LL, 300LL, 1.5, 0LL}},
         {},
         Rule::SearchTool,
         {0, 0, 0}},
        {"bounds are inclusive", 100, {{100LL, 100LL, 2.0, 5LL}}, {}, Rule::SearchTool, {205, 0, 246}},
        {"empty tables", 100, {}, {}, Rule::SearchTool, {0, 0, 0}},
        {"empty stopper, inventory tool", 100, {}, {}, Rule::InventoryTool, {0, 100, 0}},
        {"absent price", std::nullopt, {{0LL, 1000LL, 1.5, 10LL}}, {{0LL, 90LL, 10LL}}, Rule::SearchTool, {0, 0, 0}},
        {"absent price, inventory tool", std::nullopt, {}, {{0LL, 90LL, 10LL}}, Rule::InventoryTool, {0, 0, 0}},
        {"cells as texts the editors stored",
         200,
         {{std::string(" 101"), std::string("300 "), std::string("1.3"), std::string("30")}},
         {{std::string("0"), std::string(" 110 "), std::string("５０")}},
         Rule::SearchTool,
         {290, 270, 348}},
        {"an integer magnification", 300, {{1LL, 1000LL, 2LL, 0LL}}, {}, Rule::SearchTool, {600, 0, 720}},
        {"a row the walk never reaches may hold anything",
         50,
         {{1LL, 100LL, 1.0, 0LL}, {std::string("x"), std::string("y"), std::string("z"), std::string("w")}},
         {{0LL, 100LL, 0LL}, {1000LL, std::string("zz"), std::string("zz")}},
         Rule::SearchTool,
         {50, 50, 60}},
    };
}

TEST(Prices, EdgeCasesOfTheArithmeticAndTheWalks) {
    for (const PriceCase& c : priceCases()) {
        SCOPED_TRACE(c.name);
        const ListingPrices got = calculatePrices(c.price, c.table, c.stopper, c.rule);
        EXPECT_EQ(got.putupPrice, c.expected.putupPrice);
        EXPECT_EQ(got.akajiPrice, c.expected.akajiPrice);
        EXPECT_EQ(got.upperPrice, c.expected.upperPrice);
    }
}

TEST(Prices, ReadsTheTablesOfTheOptions) {
    option_Ty options;
    options.priceTable = {{1LL, 1000LL, 1.15, 0LL}};
    options.defStopper = {{0LL, 29LL, 0LL}};
    const ListingPrices got = calculatePrices(100, options);
    EXPECT_EQ(got.putupPrice, 114);
    EXPECT_EQ(got.akajiPrice, 28);
    EXPECT_EQ(got.upperPrice, 136);
    // The inventory rule departs from the search rule when no row applies or the percentage is 0.
    // Here 29 percent applies, so the floor is 28 again.
    EXPECT_EQ(calculatePrices(100, options, FloorRule::InventoryTool).akajiPrice, 28);
}

TEST(Prices, ACellThatIsNoNumberFailsWhenTheWalkReachesIt) {
    // Each entry breaks one cell that the walk has to read at a price of 100. An empty text and a
    // decimal comma are no numbers, and 100 × 1e300 is far beyond a long long.
    const std::vector<std::pair<std::vector<PriceRow>, std::vector<StopperRow>>> broken = {
        {{{std::string("abc"), 1000LL, 1.5, 0LL}}, {}},
        {{{1LL, 1000LL, std::string("1,5"), 0LL}}, {}},
        {{{1LL, 1000LL, 1.5, std::string("2.5")}}, {}},  // an addition must be an integer
        {{}, {{0LL, std::string("half"), 0LL}}},
        {{}, {{std::string(""), 50LL, 0LL}}},
        {{{1LL, 1000LL, 1e300, 0LL}}, {}},  // a product beyond the integer range
    };
    for (const auto& [table, stopper] : broken) {
        EXPECT_THROW(calculatePrices(100, table, stopper, FloorRule::SearchTool), Failure);
    }
}

// A cell of the case file: "i:" integer, "f:" real, "s:" text.
OptionValue parseCell(const std::string& text) {
    // The prefix takes two characters, so a shorter cell throws here. It also decides the stored
    // type: "i:2" becomes an integer, "s:2" a text that calculatePrices has to read as a number
    // itself.
    const std::string value = text.substr(2);
    if (text.starts_with("i:")) return std::stoll(value);
    if (text.starts_with("f:")) return std::stod(value);
    return value;
}

// Rows are parted by semicolons and cells by commas, so a text cell can hold neither. Empty text
// gives an empty table.
template <typename Row>
std::vector<Row> parseRows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream rowTexts(text);
    for (std::string rowText; std::getline(rowTexts, rowText, ';');) {
        Row row{};
        std::istringstream cells(rowText);
        std::size_t i = 0;
        // at() throws on a surplus cell; the check after the loop reports a missing one.
        for (std::string cell; std::getline(cells, cell, ',');) row.at(i++) = parseCell(cell);
        EXPECT_EQ(i, row.size()) << rowText;
        rows.push_back(row);
    }
    return rows;
}

TEST(Prices, AgreeWithAnIndependentImplementationOnRandomCases) {
    std::ifstream cases(test::fixturePath("listing/price_cases.tsv"));
    ASSERT_TRUE(cases) << "run scripts/generate_price_cases.py";
    int count = 0;
    for (std::string line; std::getline(cases, line); ++count) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        // Fills up a short line so that the indexes below stay in range. An absent inventory floor
        // then throws in stoll.
        fields.resize(5);
        // A dash stands for an absent price.
        const std::optional<long long> price = fields[0] == "-" ? std::nullopt : std::optional(std::stoll(fields[0]));
        const auto table = parseRows<PriceRow>(fields[1]);
        const auto stopper = parseRows<StopperRow>(fields[2]);
        long long putup = 0, floor = 0, ceiling = 0;
        std::istringstream(fields[3]) >> putup >> floor >> ceiling;
        const long long inventoryFloor = std::stoll(fields[4]);

        const ListingPrices search = calculatePrices(price, table, stopper, FloorRule::SearchTool);
        const ListingPrices inventory = calculatePrices(price, table, stopper, FloorRule::InventoryTool);
        // ASSERT ends the test at the first line that differs, so one mistake in the arithmetic
        // does not report the whole file.
        ASSERT_EQ(search.putupPrice, putup) << line;
        ASSERT_EQ(search.akajiPrice, floor) << line;
        ASSERT_EQ(search.upperPrice, ceiling) << line;
        ASSERT_EQ(inventory.akajiPrice, inventoryFloor) << line;
        ASSERT_EQ(inventory.putupPrice, putup) << line;
    }
    // Without this an empty fixture would pass with nothing compared.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace torineo
