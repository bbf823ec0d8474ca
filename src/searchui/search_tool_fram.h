#pragma once
// The engine side of the search tool's main window: the search terms, the
// search conditions and the start of a run.

#include "auction/search_address.h"
#include "core/tool_switch.h"
#include "records/search_run_lists.h"
#include "settings/session.h"

namespace torineo {

struct [[nodiscard]] SearchToolFramResult {
    bool failed = false;
    bool runRequested = false;  // "抽出" succeeded: the terms are set and the search addresses built
    YahooBaseUrls baseUrls;     // the addresses built by "抽出"
    bool exitFlag = false;      // handed back by the inventory tool after a switch
};

// Shows the main window, where the user edits the terms of `run`, until a
// run is requested, the user quits or a failure ends it. Every command first takes over the condition fields; when the
// window ends without failure the common options and the definition file are
// written. "切替" confirmed runs `inventoryTool` to its end and then ends
// the window as the close box does, handing back that tool's failure and
// exit flag; without an inventory tool the command does nothing.
SearchToolFramResult searchToolFram(SearchRunLists& run, Session& session, const ToolEntry& inventoryTool = {});

}  // namespace torineo
