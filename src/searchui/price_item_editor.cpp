/*
 * Shows the price multiplier and the points in two fields and stores them once both are valid.
 * pricItemFram fills the fields from `items` and waits for events; a save goes through
 * checkPricItem first, and a refusal leaves the window open with the typed texts. The new values
 * go into the caller's object in memory, and no options file is written here.
 */
#include "searchui/price_item_editor.h"

#include <memory>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/number_text.h"
#include "searchui/editor_session.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

// Both bounds are inclusive: 100 passes and 101 gets the range message, while 1.5 is refused
// earlier as not being an integer.
const FieldRule PRICE_MULT_RULE{FieldKind::Integer,
                                1,
                                100,
                                "価格設定項目の価格倍率を設定して下さい。",
                                "価格設定項目の価格倍率は整数値を設定して下さい。",
                                "価格設定項目の価格倍率は1以上 100以下を設定して下さい。"};
const FieldRule POINT_RULE{FieldKind::Integer,
                           1,
                           100,
                           "価格設定項目のポイントを設定して下さい。",
                           "価格設定項目のポイントは整数値を設定して下さい。",
                           "価格設定項目のポイントは1以上 100以下を設定して下さい。"};

constexpr int FIELD_COLUMNS = 6;
constexpr int WINDOW_WIDTH = 330;
constexpr int WINDOW_HEIGHT = 180;

// An unset value shows as an empty field, not as 0.
std::string shown(const std::optional<long long>& value) { return value ? std::to_string(*value) : std::string(); }

}  // namespace

EditorCheckResult checkPricItem(const std::optional<std::string>& priceMult, const std::optional<std::string>& point) {
    return checkFields({priceMult, point}, {PRICE_MULT_RULE, POINT_RULE});
}

void pricItemFram(pricItem_Ty& items) {
    std::unique_ptr<EditorWindow> window;
    try {
        EditorLayout layout;
        layout.title = "出品シート作成";
        layout.width = WINDOW_WIDTH;
        layout.height = WINDOW_HEIGHT;
        layout.heading = "価格設定項目";
        layout.headingFramesFields = true;
        // The order of the fields fixes the indexes 0 and 1 read from the event below.
        layout.fields = {{"価格倍率", "％", FIELD_COLUMNS, 1, 0, shown(items.priceMult)},
                         {"ポイント", "％", FIELD_COLUMNS, 1, 0, shown(items.point)}};
        window = windowUi().openEditorWindow(layout);
        for (;;) {
            const EditorEvent event = window->waitForEvent();
            if (event.command == EditorCommand::Closed) break;
            if (event.command != EditorCommand::SaveAndClose) continue;
            const std::string& priceMult = event.fieldTexts.at(0);
            const std::string& point = event.fieldTexts.at(1);
            // Both texts are checked before either is stored, so a refusal cannot leave one new
            // value beside an old one.
            if (checkPricItem(priceMult, point).failed) continue;
            // The check has passed, so the text is an integer from 1 to 100 and the conversion
            // cannot overflow.
            items.priceMult = toInteger(priceMult);
            items.point = toInteger(point);
            break;
        }
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
    closeEditor(window.get());
}

}  // namespace torineo
