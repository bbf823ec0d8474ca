#include "app/tool_launcher.h"

#include "app/driver_steps.h"
#include "app/startup_progress.h"
#include "core/constants.h"
#include "inventory/invent_tool.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"

namespace torineo {

namespace {

ToolRunResult runInventoryTool();

ToolRunResult runSearchTool() {
    const SearchToolResult search = searchToolMain(runInventoryTool);
    return {search.failed, search.exitFlag};
}

ToolRunResult runInventoryTool() { return inventToolMain(runSearchTool); }

}  // namespace

ToolRunResult runChosenTool(int toolKind) {
    // Both tools need the options and tables; a load that fails ends the
    // start-up before any tool runs. Until the tool's window opens, a window
    // says what is being checked.
    {
        StartupProgress progress(toolKind);
        if (readDefFile().failed) return {true, false};
        if (maintainBrowserDriver([&progress](const std::string& line) { progress.show(line); }).failed) {
            return {true, false};
        }
    }
    return toolKind == SEARCH_TOOL_KIND ? runSearchTool() : runInventoryTool();
}

}  // namespace torineo
