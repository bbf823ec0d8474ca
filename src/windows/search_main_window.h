#pragma once
// The search tool's main window as the engine sees it: what it shows when it
// opens, and every command the user gives together with all that stands on
// screen at that moment.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace torineo {

inline constexpr std::size_t DAYS_TO_SHIP_FIELDS = 3;
inline constexpr std::size_t CONDITION_FLAG_COUNT = 6;

// The search conditions as the window holds them: input boxes as typed,
// the chosen drop-down entries, the item-condition check boxes.
struct SearchConditionFields {
    std::string startPage;
    std::string endPage;
    std::string minPrice;
    std::string ratingSum;
    std::string ratingGood;
    std::string boundary;
    std::string remainingTime;
    std::array<std::string, DAYS_TO_SHIP_FIELDS> daysToShip;  // 1-2, 2-3 and 3-7 days
    std::string extractOrder;
    std::string bidFilter;
    std::string promptFilter;
    std::array<bool, CONDITION_FLAG_COUNT> conditionFlags{};  // in the order of YAHOO_CONDITION
};

struct SearchMainWindowState {
    SearchConditionFields fields;
    // The drop-downs' entries, in menu order.
    std::vector<std::string> extractOrderMenu;
    std::vector<std::string> bidFilterMenu;
    std::vector<std::string> promptFilterMenu;
    std::vector<std::string> terms;  // rows of the term table
};

enum class SearchMainCommand {
    Closed,      // the close box
    Quit,        // "終了" of the menu "操作"
    Add,         // "追加"
    Delete,      // "削除"
    Extract,     // "抽出"
    ChangeTool,  // "切替" (menu "操作" or button)
    // The entries of the menu "編集", in menu order.
    EditBlackList1,
    EditBlackList2,
    EditDesKeyword,
    EditAuctionId,
    EditPriceItems,
    EditPriceTable,
    EditDefStopper,
    EditComments,
    EditAmazonInfo,
    EditSearchCondition,
    // The entries of the menu "表示", in menu order.
    ViewListingFile,
    ViewPriceFile,
    ViewSearchResult,
    ViewExecResult,
    ViewErrorLog,
};

struct SearchMainWindowEvent {
    SearchMainCommand command = SearchMainCommand::Closed;
    SearchConditionFields fields;
    std::string editText;                   // the edit box, as typed
    std::vector<std::size_t> selectedRows;  // selected rows of the term table, top first
};

class SearchMainWindow {
public:
    virtual ~SearchMainWindow() = default;
    // Runs the window until the user gives a command or closes it. Once it
    // is closed, every later call gives Closed at once.
    virtual SearchMainWindowEvent waitForEvent() = 0;
    virtual void showTerms(const std::vector<std::string>& terms) = 0;
    virtual void clearEditBox() = 0;
    // Closes the window if it is still open.
    virtual void close() = 0;
};

}  // namespace torineo
