#pragma once
// Loads what a tool needs and runs the tool chosen in the start window.

#include "app/driver_steps.h"
#include "core/tool_switch.h"
#include "settings/session.h"

namespace torineo {

// What every tool needs before it starts: the options and tables read into
// `session`, and the browser driver kept in step, while a window says what is
// being checked. False after a failure, which has been logged.
[[nodiscard]] bool prepareTool(int toolKind, Session& session, BrowserStartTest startTest = BrowserStartTest::Run);

// Either tool can switch to the other any number of times; the calls nest,
// and the result is that of the tool chosen first. The options and tables are
// loaded into `session`, which both tools share.
ToolRunResult runChosenTool(int toolKind, Session& session);

}  // namespace torineo
