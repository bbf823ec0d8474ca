#include "app/tool_launcher.h"

#include "app/driver_steps.h"
#include "app/startup_progress.h"
#include "core/constants.h"
#include "inventory/invent_tool.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"

namespace torineo {

ToolRunResult runChosenTool(int toolKind, Session& session) {
    // Both tools need the options and tables; a load that fails ends the
    // start-up before any tool runs. Until the tool's window opens, a window
    // says what is being checked.
    {
        StartupProgress progress(toolKind);
        if (readDefFile(session).failed) return {true, false};
        if (maintainBrowserDriver([&progress](const std::string& line) { progress.show(line); }).failed) {
            return {true, false};
        }
    }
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
