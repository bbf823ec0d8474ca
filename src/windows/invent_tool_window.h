#pragma once
// The inventory tool's window as the engine sees it: the listing table it
// shows and the commands the user gives.

#include <memory>
#include <string>
#include <vector>

namespace torineo {

// One row of the listing table.
struct InventListingRow {
    std::string sku;
    std::string asin;
    std::string price;
    std::string quantity;
};

enum class InventToolCommand {
    Closed,          // the close box
    Quit,            // "終了"
    Load,            // "読込" (menu or button)
    ChangeTool,      // "ツール切替" (menu) or "切替" (button)
    ShowAdvertFile,  // "出稿ファイル"
    ShowResultFile,  // "検索結果ファイル"
    ShowErrorLog,    // "エラーログファイル"
    Run,             // "実行"
};

class InventToolWindow {
public:
    virtual ~InventToolWindow() = default;
    // Runs the window until the user gives a command or closes it. Once it
    // is closed, every later call gives Closed at once.
    virtual InventToolCommand waitForEvent() = 0;
    // The window keeps `rows` as its table's own, in place of those it showed.
    virtual void showListings(std::vector<InventListingRow> rows) = 0;
    // Closes the window if it is still open.
    virtual void close() = 0;
};

}  // namespace torineo

namespace torineo {

enum class InventResultViewerCommand {
    Closed,  // the close box or "終了"
    Delete,  // "削除"
};

// The viewer of the inventory result file.
class InventResultViewer {
public:
    virtual ~InventResultViewer() = default;
    virtual InventResultViewerCommand waitForEvent() = 0;
    virtual void close() = 0;
};

}  // namespace torineo
