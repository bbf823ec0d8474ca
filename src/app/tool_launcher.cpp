#include "app/tool_launcher.h"

#include <string>

#include "app/driver_steps.h"
#include "core/constants.h"
#include "core/ui.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"

namespace torineo {

namespace {
constexpr std::string_view NOT_YET_AVAILABLE = "このツールはまだ使用できません。";
}

ToolRunResult runChosenTool(int toolKind) {
    // Both tools need the options and tables; a load that fails ends the
    // start-up before any tool runs.
    if (readDefFile().failed) return {true, false};
    if (maintainBrowserDriver().failed) return {true, false};
    if (toolKind == SEARCH_TOOL_KIND) {
        const SearchToolResult search = searchToolMain();
        return {search.failed, search.exitFlag};
    }
    // The inventory tool arrives in a later version; say so plainly rather
    // than pretend that a run took place.
    ui().showMessage("確認", std::string(NOT_YET_AVAILABLE));
    return {false, false};
}

}  // namespace torineo
