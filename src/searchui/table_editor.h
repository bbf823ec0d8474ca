#pragma once
// The table editor of the blacklists, the excluded keywords and the auction IDs.

#include "records/tables.h"

namespace torineo {

// The tables the editor can open, by kind: 1-3 blacklists 1-3, 4 excluded
// keywords, 5 auction IDs.
struct KeywordTables {
    ListTable& blackList1;
    ListTable& blackList2;
    ListTable& blackList3;
    ListTable& desKeyword;
    DistTable& auctionIds;
};

struct [[nodiscard]] TableEditorResult {
    bool failed = false;
};

// Edits the table of `tableKind` in place; when it changed, the window's
// close ("保存終了" or the frame) saves it to its file. A failed table
// operation or save, or an unexpected failure, is logged and gives failed.
TableEditorResult distListTableMultiFram(int tableKind, const KeywordTables& tables);

}  // namespace torineo
