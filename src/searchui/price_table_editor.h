#pragma once
// The selling-price table editor.

#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"
#include "searchui/editor_checks.h"

namespace torineo {

// Edits a working copy of `priceTable`; "保存終了" puts the copy in its place,
// closing by the frame discards it. Rows keep the texts as typed.
void priceTableFram(std::vector<PriceRow>& priceTable);

// The four texts of one row: lower and upper price and addition integers of 1
// or more, the magnification a real (not an integer text) of 1.0 or more.
EditorCheckResult checkPriceTable(const std::optional<std::string>& priceLower,
                                  const std::optional<std::string>& priceUpper,
                                  const std::optional<std::string>& magnification,
                                  const std::optional<std::string>& addPrice);

}  // namespace torineo
