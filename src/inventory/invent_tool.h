#pragma once
// The inventory tool: its window and the runs started from it.

#include <string>
#include <vector>

#include "core/tool_switch.h"
#include "inventory/invent_run.h"
#include "settings/session.h"
#include "windows/invent_tool_window.h"

namespace torineo {

struct [[nodiscard]] InventToolFramResult {
    bool runRequested = false;  // "実行" with the search addresses built
    bool failed = false;
    bool exitFlag = false;  // handed back by the search tool after a switch
};

// The rows the window shows for the listings.
std::vector<InventListingRow> inventListingRows(const std::vector<inventURL_Ty>& records);

// Shows the window over the run's listings until a run is requested, the
// window is closed, the user switches to the search tool (`searchTool` is run
// to its end and its result handed back) or a failure ends it.
// The report is asked for starting in the session's inventory tool folder.
[[nodiscard]] InventToolFramResult inventToolFram(InventRun& run, Session& session, const ToolEntry& searchTool);

// The tool from start to end over `run`'s listings (those loaded last, kept
// across tool switches): the window, and a run whenever the window asks.
[[nodiscard]] ToolRunResult inventToolMain(InventRun& run, Session& session, const ToolEntry& searchTool);

}  // namespace torineo
