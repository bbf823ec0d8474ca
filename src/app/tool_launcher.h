#pragma once
// Loads what a tool needs and runs the tool chosen in the start window.

#include "core/tool_switch.h"
#include "settings/session.h"

namespace torineo {

// Either tool can switch to the other any number of times; the calls nest,
// and the result is that of the tool chosen first. The options and tables are
// loaded into `session`, which both tools share.
ToolRunResult runChosenTool(int toolKind, Session& session);

}  // namespace torineo
