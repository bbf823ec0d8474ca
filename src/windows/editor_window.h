#pragma once
// The settings editors as the engine sees them. Every editor is one window
// kind: a heading, an optional grid, labelled input fields and a row of
// buttons with "保存終了" below them; the engine fills the grid and the
// fields and acts on the buttons.

#include <cstddef>
#include <string>
#include <vector>

namespace torineo {

enum class EditorCommand {
    Closed,        // the frame's close box
    Get,           // "取得"
    Update,        // "更新"
    Add,           // "追加"
    Delete,        // "削除"
    SaveAndClose,  // "保存終了"
};

// One labelled input: `label` before it, `unit` after it (may be empty).
struct EditorField {
    std::string label;
    std::string unit;
    int columns = 10;      // width in characters
    int lines = 1;         // more than one: a multi-line field, its label as tall
    int labelColumns = 0;  // 0: as wide as the label's text
    std::string text;      // what it shows when the window opens
};

struct EditorLayout {
    std::string title;
    int width = 0;
    int height = 0;
    std::string heading;                   // at the heading size
    bool headingFramesFields = false;      // the heading is the title of a frame around the fields
    bool headingBlue = false;              // #0070C0, as the table editor shows it
    std::vector<std::string> gridColumns;  // none: no grid
    int visibleRows = 0;
    bool rowNumbers = false;
    std::vector<EditorField> fields;
    std::vector<EditorCommand> buttons;  // the row of buttons, left to right, above "保存終了"
};

struct EditorEvent {
    EditorCommand command = EditorCommand::Closed;
    std::vector<std::string> fieldTexts;    // as typed, in field order
    std::vector<std::size_t> selectedRows;  // selected grid rows, top first
};

class EditorWindow {
public:
    virtual ~EditorWindow() = default;
    // Runs the window until the user presses a button or closes it. Once it
    // is closed, every later call gives Closed at once.
    virtual EditorEvent waitForEvent() = 0;
    // Replaces the grid's rows; the selection goes.
    virtual void showRows(const std::vector<std::vector<std::string>>& rows) = 0;
    virtual void setFieldText(std::size_t field, const std::string& text) = 0;
    virtual void setFieldLabel(std::size_t field, const std::string& label) = 0;
    // Closes the window if it is still open.
    virtual void close() = 0;
};

}  // namespace torineo
