/*
 * Runs a small window with one field for one common option. The two public functions describe
 * their option in a SingleOption, and runSingleOptionEditor shows it, waits for events and hands
 * the typed text to saveCommonOptions. The window stays open until a save succeeds, the frame
 * closes it or an exception ends the loop.
 */
#include "searchui/single_option_editors.h"

#include <memory>
#include <optional>
#include <string>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/number_text.h"
#include "searchui/editor_session.h"
#include "settings/common_option.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

// The heading with "保存終了" beside it, and the one row.
constexpr int WINDOW_WIDTH = 390;
constexpr int WINDOW_HEIGHT = 84;
constexpr int FIELD_COLUMNS = 14;

struct SingleOption {
    std::string heading;
    std::string label;
    std::string unit;
    std::string value;  // as the field shows it
    // Names the setCommonOption argument that the typed text fills, which lets one editor serve
    // options of different types.
    std::optional<OptionValue> CommonOptionInput::*argument;
};

void runSingleOptionEditor(const SingleOption& option, Session& session) {
    std::unique_ptr<EditorWindow> window;
    try {
        EditorLayout layout;
        layout.title = std::string(SEARCH_TOOL);
        layout.width = WINDOW_WIDTH;
        layout.height = WINDOW_HEIGHT;
        layout.heading = option.heading;
        layout.fields = {{option.label, option.unit, FIELD_COLUMNS, 1, 0, option.value}};
        window = windowUi().openEditorWindow(layout);
        for (;;) {
            const EditorEvent event = window->waitForEvent();
            if (event.command == EditorCommand::Closed) break;
            // Any other command is ignored and the window waits on.
            if (event.command != EditorCommand::SaveAndClose) continue;
            CommonOptionInput input;
            // Only this argument is set; the others stay as a fresh CommonOptionInput has them.
            input.*option.argument = event.fieldTexts.at(0);
            // A refused save keeps the loop going, so the user can correct the text.
            if (saveCommonOptions(input, session)) break;
        }
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
    // Placed after the catch so that it runs on every way out. The pointer is null when opening
    // the window failed.
    closeEditor(window.get());
}

}  // namespace

void editAmazonInfoFram(Session& session) {
    const std::optional<long long>& pages = session.stcOption.comdef.amazonPageNum;
    runSingleOptionEditor({"Amazon情報", "取得ページ数", "ページ", pages ? std::to_string(*pages) : std::string(),
                           &CommonOptionInput::amazonPageNum},
                          session);
}

void editSearchConditionFram(Session& session) {
    const std::optional<double>& rate = session.stcOption.comdef.picRate;
    runSingleOptionEditor(
        {"検索条件", "商品画像一致率", "％以下", rate ? realText(*rate) : std::string(), &CommonOptionInput::picRate},
        session);
}

}  // namespace torineo
