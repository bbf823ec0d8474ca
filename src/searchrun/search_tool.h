#pragma once
// The search tool: the resume offer, the main window and the runs it starts.

#include "core/tool_switch.h"
#include "settings/session.h"

namespace torineo {

struct [[nodiscard]] SearchToolResult {
    bool failed = false;
    bool exitFlag = false;  // the user declined to resume: start-up runs the decline clean-up
};

// Runs the search tool over the process's `session`; `inventoryTool` is what
// the main window's "切替" enters.
SearchToolResult searchToolMain(Session& session, const ToolEntry& inventoryTool = {});

}  // namespace torineo
