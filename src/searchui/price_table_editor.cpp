/*
 * Edits the selling-price table through the shared row-table editor. priceTableFram copies the
 * fixed-size rows into OptionRows, runs the editor with the description from priceTableEditor, and
 * replaces the caller's table if the user saved. The description carries the window layout and a
 * check that sends the four field texts to checkPriceTable. Labels, rules and cells are matched by
 * position, so a new or moved column has to change in all these places together.
 */
#include "searchui/price_table_editor.h"

#include <limits>

#include "core/constants.h"
#include "searchui/row_table_editor.h"

namespace torineo {

namespace {

// No finite value exceeds this, so the rules below limit a number from below only. An integer too
// long for long long is still refused, with the range message.
constexpr double NO_UPPER_BOUND = std::numeric_limits<double>::infinity();
constexpr int WINDOW_WIDTH = 850;
constexpr int WINDOW_HEIGHT = 470;
constexpr int VISIBLE_ROWS = 10;
constexpr int FIELD_COLUMNS = 12;

const FieldRule LOWER_RULE{FieldKind::Integer,
                           1,
                           NO_UPPER_BOUND,
                           "販売価格設定テーブルのヤフオク価格下限を設定して下さい。",
                           "販売価格設定テーブルのヤフオク価格下限は整数値を設定して下さい。",
                           "販売価格設定テーブルのヤフオク価格下限は1以上を設定して下さい。"};
const FieldRule UPPER_RULE{FieldKind::Integer,
                           1,
                           NO_UPPER_BOUND,
                           "販売価格設定テーブルのヤフオク価格上限を設定して下さい。",
                           "販売価格設定テーブルのヤフオク価格上限は整数値を設定して下さい。",
                           "販売価格設定テーブルのヤフオク価格上限は1以上を設定して下さい。"};
// Kind and range are tested in turn: "2" is refused as an integer text, "0.9" is real but too low,
// and "2.0" passes.
const FieldRule MAGNIFICATION_RULE{FieldKind::Real,
                                   1.0,
                                   NO_UPPER_BOUND,
                                   "販売価格設定テーブルの倍率を設定して下さい。",
                                   "販売価格設定テーブルの倍率は実数値を設定して下さい。",
                                   "販売価格設定テーブルの倍率は1.0以上を設定して下さい。"};
const FieldRule ADDITION_RULE{FieldKind::Integer,
                              1,
                              NO_UPPER_BOUND,
                              "販売価格設定テーブルの追加額を設定して下さい。",
                              "販売価格設定テーブルの追加額は整数値を設定して下さい。",
                              "販売価格設定テーブルの追加額は1以上を設定して下さい。"};

RowTableEditor priceTableEditor() {
    RowTableEditor editor;
    EditorLayout& layout = editor.layout;
    layout.title = std::string(SEARCH_TOOL);
    layout.width = WINDOW_WIDTH;
    layout.height = WINDOW_HEIGHT;
    layout.heading = "販売価格設定テーブル";
    layout.gridColumns = {"ヤフオク価格下限", "ヤフオク価格上限", "倍率", "追加額"};
    layout.visibleRows = VISIBLE_ROWS;
    for (const char* label : {"ヤフオク価格下限(円)", "ヤフオク価格上限(円)", "倍率", "追加額(円)"}) {
        layout.fields.push_back({label, "", FIELD_COLUMNS, 1, 0, ""});
    }
    // Called for Add and Update, with the texts in the order of the labels above. at() throws if
    // fewer than four arrive, and runRowTableEditor then logs the failure and closes.
    editor.check = [](const std::vector<std::string>& texts) {
        return checkPriceTable(texts.at(0), texts.at(1), texts.at(2), texts.at(3));
    };
    return editor;
}

}  // namespace

EditorCheckResult checkPriceTable(const std::optional<std::string>& priceLower,
                                  const std::optional<std::string>& priceUpper,
                                  const std::optional<std::string>& magnification,
                                  const std::optional<std::string>& addPrice) {
    return checkFields({priceLower, priceUpper, magnification, addPrice},
                       {LOWER_RULE, UPPER_RULE, MAGNIFICATION_RULE, ADDITION_RULE});
}

void priceTableFram(std::vector<PriceRow>& priceTable) {
    OptionRows rows;
    for (const PriceRow& row : priceTable) rows.emplace_back(row.begin(), row.end());
    const std::optional<OptionRows> saved = runRowTableEditor(priceTableEditor(), std::move(rows));
    // Without a save there is no result, and the caller's table stays as it was.
    if (!saved) return;
    std::vector<PriceRow> edited;
    // Cells are copied without conversion: a row typed in the editor carries texts, an untouched
    // one its former values.
    for (const auto& row : *saved) edited.push_back({row.at(0), row.at(1), row.at(2), row.at(3)});
    // The new table is complete before it replaces the old one, so an exception while building it
    // leaves the caller's table whole.
    priceTable = std::move(edited);
}

}  // namespace torineo
