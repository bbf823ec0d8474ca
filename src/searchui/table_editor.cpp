/*
 * Lets the user edit one keyword or ID table in a grid window. distListTableMultiFram picks the
 * table by its kind, opens the window and feeds events to TableEditing until one returns something
 * other than Continue. Edits go directly into the caller's table and the grid is redrawn from it.
 * The file is written once, after the loop, and only when an edit took effect and none failed.
 */
#include "searchui/table_editor.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/trim.h"
#include "searchui/editor_session.h"
#include "settings/list_tables.h"
#include "settings/table_files.h"
#include "settings/value_line.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr int WINDOW_WIDTH = 646;
constexpr int WINDOW_HEIGHT = 500;
constexpr int VISIBLE_ROWS = 16;
constexpr int FIELD_COLUMNS = 39;
constexpr int FIELD_LINES = 3;

using EditedTable = std::variant<ListTable*, DistTable*>;

// Owns neither part: the pointer leads to the caller's table, so edits made through it are seen by
// the caller.
struct Selected {
    std::string_view fileName;
    EditedTable table;
};

Selected selectTable(int tableKind, const KeywordTables& tables) {
    switch (tableKind) {
        case 1:
            return {BLACKLIST1_NAME, &tables.blackList1};
        case 2:
            return {BLACKLIST2_NAME, &tables.blackList2};
        case 3:
            return {BLACKLIST3_NAME, &tables.blackList3};
        case 4:
            return {DESKEYWORD_NAME, &tables.desKeyword};
        case 5:
            return {AUCTIONID_NAME, &tables.auctionIds};
        default:
            // Thrown before any window is open; distListTableMultiFram catches it, logs it and
            // returns failed.
            throw std::invalid_argument("no table of kind " + std::to_string(tableKind));
    }
}

// Hides the difference between the two table types: a ListTable is used as the vector itself, a
// DistTable gives its vector through entries(). The reference follows the live table, so fetch it
// again after an edit rather than keeping iterators into it.
const std::vector<std::string>& entriesOf(const EditedTable& table) {
    if (const auto* list = std::get_if<ListTable*>(&table)) return **list;
    return std::get<DistTable*>(table)->entries();
}

// Builds one single-cell row per entry in table order, so grid row i is entry i and a selected row
// can serve directly as a table index.
std::vector<std::vector<std::string>> gridOf(const EditedTable& table) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(entriesOf(table).size());
    for (const std::string& entry : entriesOf(table)) rows.push_back({entry});
    return rows;
}

// An entry is one line of its file: a typed line break becomes a blank.
std::string entryText(const EditorEvent& event) { return trimBlanks(oneLine(event.fieldTexts.at(0))); }

// The outcome of one button: the window goes on, closes, or closes with failure.
enum class Outcome { Continue, Close, Fail };

// Applies one window event at a time to the table and remembers whether any edit took effect. It
// holds only a pointer to the table and a reference to the window, so both must outlive it.
class TableEditing {
public:
    TableEditing(EditedTable table, EditorWindow& window) : table_(table), window_(window) {}

    Outcome act(const EditorEvent& event) {
        const std::string text = entryText(event);
        // Checked against the table's current size at every event, since adding and deleting
        // change it.
        const std::optional<std::size_t> row = firstSelectedRow(event, entriesOf(table_).size());
        switch (event.command) {
            case EditorCommand::Add: {
                if (text.empty()) return Outcome::Continue;
                // std::visit calls the overload for the table type actually held; Update and
                // Delete work the same way.
                const auto [failed, added] =
                    std::visit([&](auto* table) { return addDistListTable(text, *table); }, table_);
                return changed(failed, added);
            }
            case EditorCommand::Get:
                // Only copies the entry into the field. The table changes when Update later writes
                // the field's text to the row selected then.
                if (row) window_.setFieldText(0, entriesOf(table_)[*row]);
                return Outcome::Continue;
            case EditorCommand::Update: {
                if (!row) return Outcome::Continue;
                const auto [failed, updated] =
                    std::visit([&](auto* table) { return updateDistListTable(text, int(*row), *table); }, table_);
                return changed(failed, updated);
            }
            case EditorCommand::Delete: {
                if (!row) return Outcome::Continue;
                const auto [failed, deleted] =
                    std::visit([&](auto* table) { return deleteDistListTableRow(int(*row), *table); }, table_);
                return changed(failed, deleted);
            }
            case EditorCommand::SaveAndClose:
            case EditorCommand::Closed:
                return Outcome::Close;
        }
        // Reached only by a command without a case above; it closes the window as the frame does.
        return Outcome::Close;
    }

    bool tableChanged() const { return changed_; }

private:
    // Common end of the three editing commands. A failure wins over everything else. An operation
    // that did nothing leaves the grid and the typed text alone; one that succeeded redraws the
    // grid and empties the field.
    Outcome changed(bool failed, bool done) {
        if (failed) return Outcome::Fail;
        if (done) {
            // Never reset: adding an entry and deleting it again still leads to a write.
            changed_ = true;
            window_.showRows(gridOf(table_));
            window_.setFieldText(0, {});
        }
        return Outcome::Continue;
    }

    EditedTable table_;
    EditorWindow& window_;
    bool changed_ = false;
};

EditorLayout tableEditorLayout(const std::string& name) {
    EditorLayout layout;
    layout.title = "テーブル編集";
    layout.width = WINDOW_WIDTH;
    layout.height = WINDOW_HEIGHT;
    layout.heading = "\n" + name;
    layout.headingBlue = true;
    layout.gridColumns = {name};
    layout.visibleRows = VISIBLE_ROWS;
    layout.rowNumbers = true;
    layout.fields = {{name, "", FIELD_COLUMNS, FIELD_LINES, 0, ""}};
    layout.buttons = {EditorCommand::Get, EditorCommand::Update, EditorCommand::Add, EditorCommand::Delete};
    return layout;
}

}  // namespace

TableEditorResult distListTableMultiFram(int tableKind, const KeywordTables& tables) {
    std::unique_ptr<EditorWindow> window;
    bool failed = false;
    try {
        const Selected selected = selectTable(tableKind, tables);
        const std::string_view fileName = selected.fileName;
        // The extension is cut off by length alone, so each file name must end with it: with a
        // four-character extension, a 14-character name leaves 10 characters.
        const std::string name(fileName.substr(0, fileName.size() - TXT_EXTENSION.size()));
        window = windowUi().openEditorWindow(tableEditorLayout(name));
        TableEditing editing(selected.table, *window);
        window->showRows(gridOf(selected.table));
        Outcome outcome = Outcome::Continue;
        while (outcome == Outcome::Continue) outcome = editing.act(window->waitForEvent());
        failed = outcome == Outcome::Fail;
        // After a failure nothing is written, though edits that took effect earlier remain in the
        // table in memory.
        if (!failed && editing.tableChanged()) {
            failed = writeListTable(fileName, entriesOf(selected.table)).failed;
        }
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        failed = true;
    }
    closeEditor(window.get());
    return {failed};
}

}  // namespace torineo
