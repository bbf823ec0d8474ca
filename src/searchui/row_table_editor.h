#pragma once
// The editor of an option that is a table of rows: a grid of a working copy,
// one field per column and the buttons "取得", "更新", "追加", "削除" and
// "保存終了". The price table and the deficit stopper are edited with it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"
#include "searchui/editor_checks.h"
#include "windows/editor_window.h"

namespace torineo {

using OptionRows = std::vector<std::vector<OptionValue>>;

struct RowTableEditor {
    EditorLayout layout;      // grid columns and fields given, buttons set by the editor
    std::size_t maxRows = 0;  // 0: no limit
    // Tests the field texts of one row; shows its own popup when it fails.
    std::function<EditorCheckResult(const std::vector<std::string>&)> check;
};

// Runs the editor over a working copy of `rows`. Gives the copy when the user
// saved it with "保存終了", nothing when the frame closed the window (or an
// unexpected failure, which is logged, closed it). Cells the user typed hold
// the texts as typed.
std::optional<OptionRows> runRowTableEditor(const RowTableEditor& editor, OptionRows rows);

}  // namespace torineo
