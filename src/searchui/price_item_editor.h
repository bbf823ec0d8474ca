#pragma once
// The price-item editor: the price multiplier and the points.

#include <optional>
#include <string>

#include "records/option_record.h"
#include "searchui/editor_checks.h"

namespace torineo {

// Shows the two items; "保存終了" stores them once they pass checkPricItem,
// closing by the frame leaves them unchanged. Unexpected failures are logged
// and close the window.
void pricItemFram(pricItem_Ty& items);

// Both texts must be integers from 1 to 100; the refusals go to one popup.
EditorCheckResult checkPricItem(const std::optional<std::string>& priceMult, const std::optional<std::string>& point);

}  // namespace torineo
