#pragma once
// Loads what a tool needs and runs the tool chosen in the start window.

#include "core/tool_switch.h"

namespace torineo {

// Either tool can switch to the other any number of times; the calls nest,
// and the result is that of the tool chosen first.
ToolRunResult runChosenTool(int toolKind);

}  // namespace torineo
