#pragma once
// The read-only file viewers as the engine sees them: a caption, a table and
// the buttons "終了" and "削除".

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
