#pragma once
// The search tool: the resume offer, the main window and the runs it starts.

namespace torineo {

struct SearchToolResult {
    bool failed = false;
    bool exitFlag = false;  // the user declined to resume: start-up runs the decline clean-up
};

SearchToolResult searchToolMain();

}  // namespace torineo
