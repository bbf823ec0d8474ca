#pragma once
// The deficit-stopper editor.

#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"
#include "searchui/editor_checks.h"

namespace torineo {

// Edits a working copy of `defStopper` (at most eight rows); "保存終了" puts
// the copy in its place, closing by the frame discards it.
void defStopperFram(std::vector<StopperRow>& defStopper);

// The three texts of one row: a start amount of 0 or more, a percentage and a
// shipping cost of 1 or more, all integers.
EditorCheckResult checkDefStopper(const std::optional<std::string>& startPrice,
                                  const std::optional<std::string>& percentage,
                                  const std::optional<std::string>& shipping);

}  // namespace torineo
