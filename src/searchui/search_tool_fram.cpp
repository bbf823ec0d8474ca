#include "searchui/search_tool_fram.h"

#include <memory>
#include <string>

#include "auction/search_address.h"
#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/popups.h"
#include "core/state.h"
#include "core/tool_switch.h"
#include "core/trim.h"
#include "core/ui.h"
#include "searchui/menu_entries.h"
#include "searchui/search_conditions.h"
#include "searchui/search_terms.h"
#include "settings/common_option.h"
#include "settings/define_ini.h"

namespace torineo {

namespace {

constexpr int NO_TERMS_POPUP = 11;

// How one command ends: the window goes on, or the loop is left.
enum class Outcome { Continue, Leave, LeaveWithRun, LeaveWithFailure };

// Trailing white space and line breaks (the ideographic space included) are
// no part of a term; a leading blank is, so that a term can be told apart
// from one without it.
std::string withoutTrailingBlanks(const std::string& text) {
    const std::vector<CodePoint> characters = codePoints(text);
    auto last = characters.rbegin();
    while (last != characters.rend() && isWhiteSpace(last->value)) ++last;
    return last == characters.rend() ? std::string() : text.substr(0, last->start + last->length);
}

Outcome addTerm(SearchMainWindow& window, const std::string& editText) {
    const std::string term = withoutTrailingBlanks(editText);
    if (term.empty()) return Outcome::Continue;
    const auto [failed, exists] = searchGetInfo(term);
    if (failed) return Outcome::LeaveWithFailure;
    if (exists) return Outcome::Continue;
    addSearchTerm(term);
    window.showTerms(stcGetInfo);
    window.clearEditBox();
    return Outcome::Continue;
}

Outcome deleteTerm(SearchMainWindow& window, const std::vector<std::size_t>& selectedRows) {
    if (selectedRows.empty()) return Outcome::Continue;
    removeSearchTerm(selectedRows.front());
    window.showTerms(stcGetInfo);
    window.clearEditBox();
    return Outcome::Continue;
}

Outcome extract() {
    if (stcGetInfo.empty()) {
        outputPopup(NO_TERMS_POPUP);
        return Outcome::Continue;
    }
    return createBaseYahooUrl().failed ? Outcome::LeaveWithFailure : Outcome::LeaveWithRun;
}

// The inventory tool runs from inside this window's loop; its end is the window's end.
Outcome changeTool(SearchMainWindow& window, const ToolEntry& inventoryTool, ToolRunResult& switched) {
    if (!inventoryTool || !popupChangeTool(INVENT_TOOL_KIND)) return Outcome::Continue;
    window.close();
    switched = inventoryTool();
    return Outcome::Leave;
}

Outcome actOn(SearchMainWindow& window, const SearchMainWindowEvent& event, const ToolEntry& inventoryTool,
              ToolRunResult& switched) {
    switch (event.command) {
        case SearchMainCommand::Quit:
            return Outcome::Leave;
        case SearchMainCommand::Add:
            return addTerm(window, event.editText);
        case SearchMainCommand::Delete:
            return deleteTerm(window, event.selectedRows);
        case SearchMainCommand::Extract:
            return extract();
        case SearchMainCommand::ChangeTool:
            return changeTool(window, inventoryTool, switched);
        case SearchMainCommand::Closed:
            break;
        default:
            if (isMenuEntry(event.command)) {
                return runMenuEntry(event.command).failed ? Outcome::LeaveWithFailure : Outcome::Continue;
            }
            break;
    }
    return Outcome::Leave;
}

SearchMainWindowState openingState() {
    return {currentConditionFields(), stcExtractOrderMenu, stcBidFilterMenu, stcPromptFilterMenu, stcGetInfo};
}

// Runs the window's commands until one leaves the loop.
Outcome runEvents(SearchMainWindow& window, const ToolEntry& inventoryTool, ToolRunResult& switched) {
    for (;;) {
        const SearchMainWindowEvent event = window.waitForEvent();
        // The close box stores nothing typed since the last command.
        if (event.command == SearchMainCommand::Closed) return Outcome::Leave;
        if (takeOverConditionFields(event.fields).failed) return Outcome::LeaveWithFailure;
        if (const Outcome outcome = actOn(window, event, inventoryTool, switched); outcome != Outcome::Continue) {
            return outcome;
        }
    }
}

}  // namespace

SearchToolFramResult searchToolFram(const ToolEntry& inventoryTool) {
    SearchToolFramResult result;
    ToolRunResult switched;
    std::unique_ptr<SearchMainWindow> window;
    try {
        window = ui().openSearchMainWindow(openingState());
        const Outcome outcome = runEvents(*window, inventoryTool, switched);
        result.failed = outcome == Outcome::LeaveWithFailure;
        result.runRequested = outcome == Outcome::LeaveWithRun;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        result.failed = true;
    }
    try {
        if (window) window->close();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        result.failed = true;
    }
    if (!result.failed) result.failed = writeCommonOption().failed || writeDefineIni().failed;
    // A failure of the tool switched to still reaches start-up, which reports it.
    result.failed = result.failed || switched.failed;
    result.exitFlag = switched.exitFlag;
    return result;
}

}  // namespace torineo
