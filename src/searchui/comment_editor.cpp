/*
 * Lets the user edit one listing comment per item condition in a grid with a single text field
 * below it. editCommentFram works on a copy taken from the session and handles one event at a
 * time: Get loads the selected row into the field, Update puts the field's text back into the
 * copy, and saving hands the whole copy to saveCommonOptions. Until that save the session keeps
 * its old comments, so leaving by the frame needs no undo.
 */
#include "searchui/comment_editor.h"

#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/trim.h"
#include "searchui/editor_session.h"
#include "settings/value_line.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 914;
constexpr int WINDOW_HEIGHT = 350;
constexpr int LABEL_COLUMNS = 18;
constexpr int FIELD_COLUMNS = 64;
constexpr int FIELD_LINES = 3;

EditorLayout commentEditorLayout() {
    EditorLayout layout;
    layout.title = std::string(SEARCH_TOOL);
    layout.width = WINDOW_WIDTH;
    layout.height = WINDOW_HEIGHT;
    layout.heading = "コメント";
    layout.gridColumns = {"商品状態", "コメント"};
    layout.visibleRows = int(YAHOO_COMMENT_COUNT);
    layout.fields = {{"", "", FIELD_COLUMNS, FIELD_LINES, LABEL_COLUMNS, ""}};
    layout.buttons = {EditorCommand::Get, EditorCommand::Update};
    return layout;
}

// Reads one comment per condition without a bounds check, so the caller must pass at least
// YAHOO_COMMENT_COUNT of them.
std::vector<std::vector<std::string>> gridOf(const std::vector<std::string>& comments) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < YAHOO_COMMENT_COUNT; ++i)
        rows.push_back({std::string(YAHOO_CONDITION[i]), comments[i]});
    return rows;
}

// A comment is one line of the options file, read back trimmed: keep it so
// that what is saved is what comes back.
std::string commentText(const std::string& typed) { return trimBlanks(oneLine(typed)); }

}  // namespace

void editCommentFram(Session& session) {
    // Declared outside the try so that closeEditor can still close it after a failure; it stays
    // null when opening the window throws.
    std::unique_ptr<EditorWindow> window;
    try {
        std::vector<std::string> comments = session.stcOption.yahooComment;
        // Pads a short list with empty comments and cuts a long one, which keeps gridOf and the
        // row indexes below inside the vector.
        comments.resize(YAHOO_COMMENT_COUNT);
        window = windowUi().openEditorWindow(commentEditorLayout());
        window->showRows(gridOf(comments));
        for (;;) {
            const EditorEvent event = window->waitForEvent();
            if (event.command == EditorCommand::Closed) break;
            if (event.command == EditorCommand::SaveAndClose) {
                // A refused save gives false, and the loop goes on with the copy as it was.
                if (saveCommonOptions({.yahooComment = comments}, session)) break;
                continue;
            }
            const std::optional<std::size_t> row = firstSelectedRow(event, YAHOO_COMMENT_COUNT);
            if (!row) continue;
            if (event.command == EditorCommand::Get) {
                window->setFieldLabel(0, "\n" + std::string(YAHOO_CONDITION[*row]));
                window->setFieldText(0, comments[*row]);
            } else if (event.command == EditorCommand::Update) {
                comments[*row] = commentText(event.fieldTexts.at(0));
                window->showRows(gridOf(comments));
                // Emptying label and field after the update shows that no row is loaded any more.
                window->setFieldLabel(0, {});
                window->setFieldText(0, {});
            }
        }
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
    closeEditor(window.get());
}

}  // namespace torineo
