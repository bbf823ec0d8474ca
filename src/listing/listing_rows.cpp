/*
 * Formats one item as a line for each of the three output files and returns the bytes without
 * writing them. The search result line extends the shared auction columns and goes through the CSV
 * writer. The new-listing line is filled by column key in a TemplateRow and encoded to cp932 at
 * the end, while the price-rule line is a plain list in column order. Both upload lines carry the
 * SKU from listingSku, which ties an item's price rule to its listing.
 */
#include "listing/listing_rows.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/constants.h"
#include "core/csv_writer.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "listing/cp932_fields.h"
#include "listing/item_fields.h"
#include "listing/listing_headers.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

constexpr std::string_view LINE_END = "\r\n";

// A key that is not in the template throws, so a misspelt name in newListingRow fails at the first
// row and cannot fill a wrong column.
std::size_t columnOf(std::string_view key) {
    const auto& columns = newListingColumns();
    const auto found =
        std::find_if(columns.begin(), columns.end(), [key](const TemplateColumn& column) { return column.key == key; });
    if (found == columns.end()) raiseFailure("no template column " + std::string(key));
    return static_cast<std::size_t>(found - columns.begin());
}

// Holds one text per template column, all empty at first, so columns that are never set still come
// out as a bare tab. Setting a key twice keeps the later value.
class TemplateRow {
public:
    // A tab or a line break inside a value would shift every later column
    // or start a row of its own: each becomes a blank.
    void set(std::string_view key, std::string_view value) { values_[columnOf(key)] = oneLine(value); }
    std::string text() const {
        std::string line;
        for (const std::string& value : values_) line += value + '\t';
        return line + std::string(LINE_END);
    }

private:
    std::array<std::string, NEW_LISTING_COLUMNS> values_;
};

}  // namespace

std::string searchResultRow(const searchResult_Ty& item) {
    std::vector<std::optional<std::string>> fields = auctionFields(item, ConditionForm::Text);
    // These five follow the 28 shared fields and must keep the order of the last five names in
    // SEARCH_RESULT_HEADERS.
    fields.push_back(item.amazonName);
    fields.push_back(item.amazonUrl);
    fields.push_back(item.amazonPicUrl);
    fields.push_back(realField(item.picRate));
    fields.push_back(item.remark);
    return csvRow(fields);
}

std::string listingSku(const searchResult_Ty& item) {
    if (!item.yahooAuctionId) raiseFailure("a listed item has no auction ID: " + item.yahooUrl);
    return std::string(ITEM_SKU_HEAD) + "_" + *item.yahooAuctionId;
}

std::string newListingRow(const searchResult_Ty& item, const ListingPrices& prices,
                          const std::vector<std::string>& yahooComment) {
    const auto condition = static_cast<std::size_t>(item.yahooCondition);
    // Both lists are indexed without a bounds check further down, so the index has to fit both:
    // index 3 with only three comments throws. The undetermined condition -1 throws as well,
    // caught by the sign test.
    if (item.yahooCondition < 0 || condition >= AMAZON_CONDITION.size() || condition >= yahooComment.size()) {
        raiseFailure("no listing condition for the condition index " + std::to_string(item.yahooCondition));
    }
    const std::string keyword = cp932Filtered(item.amazonKeyword.value_or(""));
    TemplateRow row;
    row.set("feed_product_type", FEED_PRODUCT_TYPE);
    row.set("item_sku", listingSku(item));
    row.set("brand_name", BRAND_NAME);
    row.set("item_name", keyword);
    row.set("manufacturer", BRAND_NAME);
    row.set("recommended_browse_nodes", RECOMMENDED_BROWSE_NODES);
    row.set("is_adult_product", IS_ADULT_PRODUCT);
    row.set("quantity", QUANTITY);
    row.set("standard_price", std::to_string(prices.putupPrice));
    row.set("main_image_url", cp932SafeAddress(item.yahooPicUrl.value_or("")));
    // Index 0 goes to other_image_url1. The cap of eight matters because the template has no
    // other_image_url9 and columnOf would throw for it.
    for (std::size_t i = 0; i < SUB_PICTURE_COLUMNS && i < item.yahooSubPicUrl.size(); ++i) {
        row.set("other_image_url" + std::to_string(i + 1), cp932SafeAddress(item.yahooSubPicUrl[i]));
    }
    row.set("update_delete", UPDATE_DELETE);
    row.set("part_number", PART_NUMBER);
    row.set("product_description", keyword);
    row.set("generic_keywords", keyword);
    row.set("fulfillment_latency", integerField(item.yahooDaysToShip).value_or(""));
    row.set("condition_type", AMAZON_CONDITION[condition]);
    row.set("condition_note", cp932Filtered(yahooComment[condition]));
    row.set("standard_price_points_percent", STANDARD_PRICE_POINTS_PERCENT);
    auto bytes = encodeCp932(row.text());
    if (!bytes) raiseFailure("the new-listing row of " + listingSku(item) + " has characters cp932 cannot represent");
    return *bytes;
}

std::string priceRuleRow(const std::string& sku, const ListingPrices& prices) {
    // Order alone ties these values to PRICE_RULE_KEYS: the floor price goes out as the minimum
    // and the ceiling price as the maximum.
    const std::array<std::string, PRICE_RULE_COLUMNS> values = {sku,
                                                                std::to_string(prices.akajiPrice),
                                                                std::to_string(prices.upperPrice),
                                                                std::string(COUNTRY_CODE),
                                                                std::string(CURRENCY_CODE),
                                                                std::string(RULE_NAME),
                                                                std::string(RULE_ACTION)};
    std::string line;
    for (const std::string& value : values) line += value + '\t';
    return line + std::string(LINE_END);
}

}  // namespace torineo
