#pragma once
// Run files as an interrupted run leaves them, written in the current folder
// with the program's own row writers.

#include <optional>
#include <string>
#include <vector>

#include "records/search_result.h"

namespace torineo::test {

// An item with an auction ID and a status (none: still a candidate).
searchResult_Ty itemOf(const std::string& auctionId, std::optional<int> status);

// ./resultsFolder/検索結果.csv with these rows.
void writeSearchResult(const std::vector<searchResult_Ty>& items);

// ./tempFolder/ヤフオク中間.csv with these rows.
void writeAuctionTemp(const std::vector<searchResult_Ty>& items);

}  // namespace torineo::test
