#include "app/tool_launcher.h"

#include "app/driver_steps.h"
#include "app/startup_progress.h"
#include "core/constants.h"
#include "inventory/invent_tool.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"

namespace torineo {

bool prepareTool(int toolKind, Session& session, BrowserStartTest startTest) {
    StartupProgress progress(toolKind);
    if (readDefFile(session).failed) return false;
    return !maintainBrowserDriver([&progress](const std::string& line) { progress.show(line); }, startTest).failed;
}

ToolRunResult runChosenTool(int toolKind, Session& session) {
    // Both tools need the options and tables; a load that fails ends the
    // start-up before any tool runs.
    if (!prepareTool(toolKind, session)) return {true, false};
    // The listings loaded last live as long as the tools do: a switch away and back finds them.
    InventRun listings;
    ToolEntry runInventoryTool;
    const ToolEntry runSearchTool = [&session, &runInventoryTool] {
        const SearchToolResult search = searchToolMain(session, runInventoryTool);
        return ToolRunResult{search.failed, search.exitFlag};
    };
    runInventoryTool = [&listings, &session, &runSearchTool] {
        return inventToolMain(listings, session, runSearchTool);
    };
    return toolKind == SEARCH_TOOL_KIND ? runSearchTool() : runInventoryTool();
}

}  // namespace torineo
