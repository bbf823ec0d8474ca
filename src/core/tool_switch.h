#pragma once
// Switching between the two tools: the confirmation, and the other tool's
// main operation handed to a tool so that it can enter it from its window.

#include <functional>

namespace torineo {

struct [[nodiscard]] ToolRunResult {
    bool failed = false;
    bool exitFlag = false;  // the user declined to resume an interrupted search run
};

// Runs the other tool to its end.
using ToolEntry = std::function<ToolRunResult()>;

// Asks whether to switch to the tool of kind `toolKind`; true only for "Yes".
bool popupChangeTool(int toolKind);

}  // namespace torineo
