#include "app/tool_launcher.h"

#include "app/driver_steps.h"
#include "app/startup_progress.h"
#include "core/constants.h"
#include "inventory/invent_tool.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"

namespace torineo {

bool prepareTool(int toolKind, BrowserStartTest startTest) {
    StartupProgress progress(toolKind);
    if (readDefFile().failed) return false;
    return !maintainBrowserDriver([&progress](const std::string& line) { progress.show(line); }, startTest).failed;
}

ToolRunResult runChosenTool(int toolKind) {
    // Both tools need the options and tables; a load that fails ends the
    // start-up before any tool runs.
    if (!prepareTool(toolKind)) return {true, false};
    // The listings loaded last live as long as the tools do: a switch away and back finds them.
    InventRun listings;
    ToolEntry runInventoryTool;
    const ToolEntry runSearchTool = [&runInventoryTool] {
        const SearchToolResult search = searchToolMain(runInventoryTool);
        return ToolRunResult{search.failed, search.exitFlag};
    };
    runInventoryTool = [&listings, &runSearchTool] { return inventToolMain(listings, runSearchTool); };
    return toolKind == SEARCH_TOOL_KIND ? runSearchTool() : runInventoryTool();
}

}  // namespace torineo
