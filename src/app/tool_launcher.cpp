#include "app/tool_launcher.h"

#include "app/driver_steps.h"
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
    // start-up before any tool runs.
    if (readDefFile().failed) return {true, false};
    if (maintainBrowserDriver().failed) return {true, false};
    return toolKind == SEARCH_TOOL_KIND ? runSearchTool() : runInventoryTool();
}

}  // namespace torineo
