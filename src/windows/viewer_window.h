#pragma once
// The read-only file viewers as the engine sees them: a caption, a table and
// the buttons "終了" and "削除".

#include <cstddef>
#include <string>
#include <vector>

namespace torineo {

struct ViewerLayout {
    std::string caption;  // the file kind, above the table
    int width = 0;
    int height = 0;
    int columnCharacters = 10;  // each column's width in characters
    int visibleRows = 1;        // rows the table shows at the window's size
    bool rowNumbers = false;
    std::vector<std::string> headings;
};

// The rows of a viewer's table. The window asks only for the rows it shows,
// so a large file is kept once, as its text, and never as fields.
class ViewerRows {
public:
    virtual ~ViewerRows() = default;
    virtual std::size_t rowCount() const = 0;
    // The field count of the widest row.
    virtual std::size_t columnCount() const = 0;
    // The fields of row `index` (from 0); a row may be shorter than the widest.
    virtual std::vector<std::string> row(std::size_t index) const = 0;
};

enum class ViewerCommand {
    Closed,  // the close box
    Quit,    // "終了"
    Delete,  // "削除"
};

class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;
    // Runs the window until a button is pressed or it is closed; once closed,
    // every later call gives Closed at once.
    virtual ViewerCommand waitForEvent() = 0;
    virtual void close() = 0;
};

}  // namespace torineo
