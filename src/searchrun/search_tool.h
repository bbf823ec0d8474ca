#pragma once
// The search tool: the resume offer, the main window and the runs it starts.

#include "core/tool_switch.h"

namespace torineo {

struct [[nodiscard]] SearchToolResult {
    bool failed = false;
    bool exitFlag = false;  // the user declined to resume: start-up runs the decline clean-up
};

// `inventoryTool` is what the main window's "切替" enters.
SearchToolResult searchToolMain(const ToolEntry& inventoryTool = {});

}  // namespace torineo
