#pragma once
// The columns of an item that the search result file and the auction
// intermediate file share.

#include <optional>
#include <string>
#include <vector>

#include "records/search_result.h"

namespace torineo {

// Sub-pictures kept per item in the files.
inline constexpr std::size_t SUB_PICTURE_COLUMNS = 8;

std::optional<std::string> integerField(const std::optional<long long>& value);
// Reals in the shortest form that reads back, with a decimal point.
std::optional<std::string> realField(const std::optional<double>& value);

// How the item's condition is written: its text, or its index (-1 undetermined).
enum class ConditionForm { Text, Index };

// From the status through the marketplace keyword: the auction columns with
// the eight sub-pictures, the four seller columns and the keyword.
std::vector<std::optional<std::string>> auctionFields(const searchResult_Ty& item, ConditionForm condition);

}  // namespace torineo
