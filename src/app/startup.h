#pragma once
// The program's start-up and shut-down sequence.

#include <functional>

#include "core/tool_switch.h"
#include "settings/session.h"

namespace torineo {

// Runs the whole sequence: definition file, start window, settings, the chosen
// tool, the final popup after a failure, and the definition file written last.
// Gives the process's exit status.
int runStartup();

// A tool run over the process's session.
using SessionTool = std::function<ToolRunResult(Session&)>;

// The same sequence with `tool` in place of the start window and the tool
// chosen there: leftovers and interrupted saves, the definition file and the
// site addresses, then `tool` over the session they began, the decline
// clean-up when it asks for it, popup kind 8 after any failure, and the
// definition file written last. True when a failure was met.
[[nodiscard]] bool runStartupAround(const SessionTool& tool);

}  // namespace torineo
