/*
 * Edits the deficit-stopper rows through the shared row-table editor. defStopperFram turns the
 * fixed-size rows into OptionRows, passes them to runRowTableEditor with the description built by
 * defStopperEditor, and converts them back if the user saved. Fields, rules and cells are matched
 * by position alone, so the order start amount, percentage, shipping has to be the same in the
 * layout, in checkDefStopper and in the rows.
 */
#include "searchui/def_stopper_editor.h"

#include <limits>

#include "core/constants.h"
#include "searchui/row_table_editor.h"

namespace torineo {

namespace {

// With infinity as the highest value, brokenRule's upper test holds for any finite number, which
// leaves the lower bound to decide.
constexpr double NO_UPPER_BOUND = std::numeric_limits<double>::infinity();
constexpr int WINDOW_WIDTH = 670;
constexpr int WINDOW_HEIGHT = 410;
constexpr int VISIBLE_ROWS = 8;
constexpr int FIELD_COLUMNS = 10;

const FieldRule START_RULE{FieldKind::Integer,
                           0,
                           NO_UPPER_BOUND,
                           "赤字ストッパーの開始金額を設定して下さい。",
                           "赤字ストッパーの開始金額は整数値を設定して下さい。",
                           "赤字ストッパーの開始金額は0以上を設定して下さい。"};
const FieldRule PERCENTAGE_RULE{FieldKind::Integer,
                                1,
                                NO_UPPER_BOUND,
                                "赤字ストッパーの割合を設定して下さい。",
                                "赤字ストッパーの割合は整数値を設定して下さい。",
                                "赤字ストッパーの割合は1以上を設定して下さい。"};
const FieldRule SHIPPING_RULE{FieldKind::Integer,
                              1,
                              NO_UPPER_BOUND,
                              "赤字ストッパーの送料を設定して下さい。",
                              "赤字ストッパーの送料は整数値を設定して下さい。",
                              "赤字ストッパーの送料は1以上を設定して下さい。"};

RowTableEditor defStopperEditor() {
    RowTableEditor editor;
    EditorLayout& layout = editor.layout;
    layout.title = std::string(SEARCH_TOOL);
    layout.width = WINDOW_WIDTH;
    layout.height = WINDOW_HEIGHT;
    layout.heading = "赤字ストッパー";
    layout.gridColumns = {"開始金額", "割合", "送料"};
    layout.visibleRows = VISIBLE_ROWS;
    for (const char* label : {"開始金額(円)", "割合(％)", "送料(円)"}) {
        layout.fields.push_back({label, "", FIELD_COLUMNS, 1, 0, ""});
    }
    // The limit is tested when a row is added; updating a row of a full table still works.
    editor.maxRows = DEF_STOPPER_MAX_ROWS;
    // Runs on Add and Update. The at() calls rely on the three fields pushed above; a missing text
    // would throw and end the editor.
    editor.check = [](const std::vector<std::string>& texts) {
        return checkDefStopper(texts.at(0), texts.at(1), texts.at(2));
    };
    return editor;
}

}  // namespace

EditorCheckResult checkDefStopper(const std::optional<std::string>& startPrice,
                                  const std::optional<std::string>& percentage,
                                  const std::optional<std::string>& shipping) {
    return checkFields({startPrice, percentage, shipping}, {START_RULE, PERCENTAGE_RULE, SHIPPING_RULE});
}

void defStopperFram(std::vector<StopperRow>& defStopper) {
    OptionRows rows;
    for (const StopperRow& row : defStopper) rows.emplace_back(row.begin(), row.end());
    const std::optional<OptionRows> saved = runRowTableEditor(defStopperEditor(), std::move(rows));
    // Nothing comes back when the window was closed by its frame or the editor failed; the
    // caller's rows then stay untouched.
    if (!saved) return;
    std::vector<StopperRow> edited;
    // Rows that were added or updated hold texts here, while untouched rows keep the cell values
    // they came with.
    for (const auto& row : *saved) edited.push_back({row.at(0), row.at(1), row.at(2)});
    defStopper = std::move(edited);
}

}  // namespace torineo
