/*
 * Runs the editor window shared by the option tables, whose rows the user can get, update, add and
 * delete. runRowTableEditor opens the window and feeds its events to a RowEditing, which changes
 * its own copy of the rows and redraws the grid after each change. The layout, the row limit and
 * the check of the typed texts come from the caller's RowTableEditor. The rows come back only
 * after a save; otherwise the caller gets nothing.
 */
#include "searchui/row_table_editor.h"

#include <memory>
#include <string_view>

#include "core/constants.h"
#include "core/error_log.h"
#include "searchui/editor_session.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr std::string_view FULL_MESSAGE = "これ以上は追加する事ができません。";

std::vector<std::vector<std::string>> gridOf(const OptionRows& rows) {
    std::vector<std::vector<std::string>> grid;
    grid.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<std::string> texts;
        for (const OptionValue& cell : row) texts.push_back(cellText(cell));
        grid.push_back(std::move(texts));
    }
    return grid;
}

// Stores the texts as typed, without turning them into numbers, even where the check has just
// accepted them as numbers.
std::vector<OptionValue> rowOf(const std::vector<std::string>& texts) {
    return std::vector<OptionValue>(texts.begin(), texts.end());
}

// Holds the working rows while the window is open. It keeps references to the editor description
// and the window, so both must outlive it.
class RowEditing {
public:
    RowEditing(const RowTableEditor& editor, OptionRows rows, EditorWindow& window)
        : editor_(editor), rows_(std::move(rows)), window_(window) {}

    // Acts on one button; true when the window is to close.
    bool act(const EditorEvent& event) {
        const std::optional<std::size_t> row = firstSelectedRow(event, rows_.size());
        switch (event.command) {
            case EditorCommand::Add:
                add(event.fieldTexts);
                return false;
            case EditorCommand::Get:
                // Wraps the one row in a table to reuse gridOf's cell formatting; front() is that
                // same row.
                if (row) showFields(gridOf({rows_[*row]}).front());
                return false;
            case EditorCommand::Update:
                // The selection is tested first, so without a selected row no check runs and no
                // message pops up.
                if (row && !editor_.check(event.fieldTexts).failed) {
                    rows_[*row] = rowOf(event.fieldTexts);
                    refresh();
                }
                return false;
            case EditorCommand::Delete:
                if (row) {
                    rows_.erase(rows_.begin() + std::ptrdiff_t(*row));
                    // Redraws the grid without refresh(), so the texts in the fields survive a
                    // deletion.
                    window_.showRows(gridOf(rows_));
                }
                return false;
            case EditorCommand::SaveAndClose:
                saved_ = true;
                return true;
            case EditorCommand::Closed:
                return true;
        }
        // Reached by a command without a case above; the window closes with saved_ still false,
        // which discards the edits.
        return true;
    }

    void showRows() { window_.showRows(gridOf(rows_)); }
    // Saving an emptied table gives an empty list, which the caller must tell apart from nothing.
    std::optional<OptionRows> result() const { return saved_ ? std::optional(rows_) : std::nullopt; }

private:
    void add(const std::vector<std::string>& texts) {
        // A maxRows of 0 means no limit. The limit is tested before the texts, so a full table
        // shows this message alone.
        if (editor_.maxRows != 0 && rows_.size() >= editor_.maxRows) {
            showEditorMessages({FULL_MESSAGE});
            return;
        }
        if (editor_.check(texts).failed) return;
        rows_.push_back(rowOf(texts));
        refresh();
    }

    void refresh() {
        window_.showRows(gridOf(rows_));
        // Blank texts, one per field, clear the input after a row was taken over.
        showFields(std::vector<std::string>(editor_.layout.fields.size()));
    }

    void showFields(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < editor_.layout.fields.size() && i < texts.size(); ++i) {
            window_.setFieldText(i, texts[i]);
        }
    }

    const RowTableEditor& editor_;
    OptionRows rows_;
    EditorWindow& window_;
    bool saved_ = false;
};

}  // namespace

std::optional<OptionRows> runRowTableEditor(const RowTableEditor& editor, OptionRows rows) {
    std::unique_ptr<EditorWindow> window;
    std::optional<OptionRows> result;
    try {
        EditorLayout layout = editor.layout;
        layout.buttons = {EditorCommand::Get, EditorCommand::Update, EditorCommand::Add, EditorCommand::Delete};
        layout.rowNumbers = true;
        window = windowUi().openEditorWindow(layout);
        RowEditing editing(editor, std::move(rows), *window);
        editing.showRows();
        // act() does the work and gives true once the window is to close, so the body stays empty.
        while (!editing.act(window->waitForEvent())) {
        }
        // Set after the loop has ended normally; an exception before that leaves the result empty,
        // and the edits are dropped.
        result = editing.result();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
    closeEditor(window.get());
    return result;
}

}  // namespace torineo
