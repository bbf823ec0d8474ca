#include "searchui/search_tool_fram.h"

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "auction/search_address.h"
#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/popups.h"
#include "core/tool_switch.h"
#include "core/trim.h"
#include "searchui/menu_entries.h"
#include "searchui/search_conditions.h"
#include "searchui/search_terms.h"
#include "settings/common_option.h"
#include "settings/define_ini.h"
#include "settings/value_line.h"
#include "windows/window_ui.h"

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

Outcome addTerm(SearchMainWindow& window, SearchRunLists& run, const option_Ty& options, const std::string& editText) {
    // A tab or a line break pasted with the term is a blank, as everywhere the
    // program keeps text in files of lines and fields.
    const std::string term = withoutTrailingBlanks(oneLine(editText));
    if (term.empty()) return Outcome::Continue;
    const auto [failed, exists] = searchGetInfo(run.stcGetInfo, term);
    if (failed) return Outcome::LeaveWithFailure;
    if (exists) return Outcome::Continue;
    addSearchTerm(run, term, options);
    window.showTerms(run.stcGetInfo);
    window.clearEditBox();
    return Outcome::Continue;
}

Outcome deleteTerm(SearchMainWindow& window, SearchRunLists& run, const std::vector<std::size_t>& selectedRows) {
    if (selectedRows.empty()) return Outcome::Continue;
    removeSearchTerm(run, selectedRows.front());
    window.showTerms(run.stcGetInfo);
    window.clearEditBox();
    return Outcome::Continue;
}

Outcome extract(const SearchRunLists& run, const Session& session, YahooBaseUrls& baseUrls) {
    if (run.stcGetInfo.empty()) {
        outputPopup(NO_TERMS_POPUP);
        return Outcome::Continue;
    }
    BaseUrlResult built = createBaseYahooUrl(session.stcOption, session.stcDefineIni);
    if (built.failed) return Outcome::LeaveWithFailure;
    baseUrls = std::move(built.urls);
    return Outcome::LeaveWithRun;
}

// The inventory tool runs from inside this window's loop; its end is the window's end.
Outcome changeTool(SearchMainWindow& window, const ToolEntry& inventoryTool, ToolRunResult& switched) {
    if (!inventoryTool || !popupChangeTool(INVENT_TOOL_KIND)) return Outcome::Continue;
    window.close();
    switched = inventoryTool();
    return Outcome::Leave;
}

// What a command works on: the window, the run's terms, the session and the
// tool to switch to, and where its results go.
struct WindowContext {
    SearchMainWindow& window;
    SearchRunLists& run;
    Session& session;
    const ToolEntry& inventoryTool;
    ToolRunResult& switched;
    YahooBaseUrls& baseUrls;
};

Outcome actOn(const WindowContext& context, const SearchMainWindowEvent& event) {
    SearchMainWindow& window = context.window;
    switch (event.command) {
        case SearchMainCommand::Quit:
            return Outcome::Leave;
        case SearchMainCommand::Add:
            return addTerm(window, context.run, context.session.stcOption, event.editText);
        case SearchMainCommand::Delete:
            return deleteTerm(window, context.run, event.selectedRows);
        case SearchMainCommand::Extract:
            return extract(context.run, context.session, context.baseUrls);
        case SearchMainCommand::ChangeTool:
            return changeTool(window, context.inventoryTool, context.switched);
        case SearchMainCommand::Closed:
            break;
        default:
            if (isMenuEntry(event.command)) {
                return runMenuEntry(event.command, context.session).failed ? Outcome::LeaveWithFailure
                                                                           : Outcome::Continue;
            }
            break;
    }
    return Outcome::Leave;
}

template <std::size_t N>
std::vector<std::string> menuOf(const std::array<std::string_view, N>& entries) {
    return {entries.begin(), entries.end()};
}

SearchMainWindowState openingState(const SearchRunLists& run, const Session& session) {
    return {currentConditionFields(session.stcOption, session.stcDefineIni), menuOf(YAHOO_EXTRACT_ORDER_DEFINE),
            menuOf(YAHOO_BID_FILTER_DEFINE), menuOf(YAHOO_PROMPT_FILTER_DEFINE), run.stcGetInfo};
}

// Runs the window's commands until one leaves the loop.
Outcome runEvents(const WindowContext& context) {
    for (;;) {
        const SearchMainWindowEvent event = context.window.waitForEvent();
        // The close box stores nothing typed since the last command.
        if (event.command == SearchMainCommand::Closed) return Outcome::Leave;
        if (takeOverConditionFields(event.fields, context.session.stcOption, context.session.stcDefineIni).failed)
            return Outcome::LeaveWithFailure;
        if (const Outcome outcome = actOn(context, event); outcome != Outcome::Continue) {
            return outcome;
        }
    }
}

}  // namespace

SearchToolFramResult searchToolFram(SearchRunLists& run, Session& session, const ToolEntry& inventoryTool) {
    SearchToolFramResult result;
    ToolRunResult switched;
    std::unique_ptr<SearchMainWindow> window;
    try {
        window = windowUi().openSearchMainWindow(openingState(run, session));
        const Outcome outcome = runEvents({*window, run, session, inventoryTool, switched, result.baseUrls});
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
    if (result.failed) {
        // What the user changed in the editors lives in memory until the
        // options file is written: a failure that ends an opened window must
        // not take it along. Only values that passed their rules are held.
        if (window) std::ignore = writeCommonOption(session.stcOption, session.stcYahooStopNo);
    } else {
        result.failed = writeCommonOption(session.stcOption, session.stcYahooStopNo).failed ||
                        writeDefineIni(session.stcDefineIni).failed;
    }
    // A failure of the tool switched to still reaches start-up, which reports it.
    result.failed = result.failed || switched.failed;
    result.exitFlag = switched.exitFlag;
    return result;
}

}  // namespace torineo
