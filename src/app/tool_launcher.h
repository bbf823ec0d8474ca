#pragma once
// Loads what a tool needs and runs the tool chosen in the start window.

namespace torineo {

struct ToolRunResult {
    bool failed = false;
    bool exitFlag = false;  // the user declined to resume an interrupted search run
};

ToolRunResult runChosenTool(int toolKind);

}  // namespace torineo
