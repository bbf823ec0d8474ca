#pragma once
// The inventory result file "./resultsFolder/在庫管理結果.csv": every listing
// with its reason, prices and result, for the user.

#include <string>
#include <vector>

#include "inventory/invent_record.h"

namespace torineo {

struct [[nodiscard]] InventFileResult {
    bool failed = false;
    bool cancelled = false;
};

// Writes the file whole (the heading row and one row per record, UTF-8
// without byte-order mark, quoted only where needed, CR LF) under a progress
// window polled before every record.
// A cancel leaves the previous file as it was.
[[nodiscard]] InventFileResult outputInventResult(const std::vector<inventURL_Ty>& records);

}  // namespace torineo
