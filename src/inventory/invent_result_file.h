#pragma once
// The inventory result file "./resultsFolder/在庫管理結果.csv": every listing
// with its reason, prices and result, for the user.

#include <string>
#include <vector>

#include "core/file_unit.h"
#include "inventory/invent_record.h"

namespace torineo {

struct [[nodiscard]] InventFileResult {
    bool failed = false;
    bool cancelled = false;
};

// Puts the file together (the heading row and one row per record, UTF-8
// without byte-order mark, quoted only where needed, CR LF) under a progress
// window polled before every record, and writes it into the run's `unit`.
// A cancel writes nothing.
[[nodiscard]] InventFileResult outputInventResult(const std::vector<inventURL_Ty>& records, FileUnit& unit);

}  // namespace torineo
