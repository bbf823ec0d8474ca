#pragma once
// Header lines of the marketplace upload files and of the search result file.

#include <array>
#include <string>
#include <string_view>

namespace torineo {

// Columns of the inventory upload template (category Hobbies, 2022.0902).
inline constexpr std::size_t NEW_LISTING_COLUMNS = 193;
// Columns of the automatic pricing upload format.
inline constexpr std::size_t PRICE_RULE_COLUMNS = 7;
inline constexpr std::size_t SEARCH_RESULT_COLUMNS = 33;

struct TemplateColumn {
    std::string_view key;    // third header line
    std::string_view label;  // second header line
};

// The template's columns in file order.
const std::array<TemplateColumn, NEW_LISTING_COLUMNS>& newListingColumns();

// The three header lines of the upload template and of the pricing format,
// fields joined by tabs, without a line end.
extern const std::string AMAZON_TITLE11;
extern const std::string AMAZON_TITLE12;
extern const std::string AMAZON_TITLE13;
extern const std::string AMAZON_TITLE21;
extern const std::string AMAZON_TITLE22;
extern const std::string AMAZON_TITLE23;

// Header row of the search result file.
const std::array<std::string_view, SEARCH_RESULT_COLUMNS>& searchResultHeaders();

}  // namespace torineo
