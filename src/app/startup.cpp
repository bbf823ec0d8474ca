#include "app/startup.h"

#include "app/select_tool.h"
#include "app/tool_launcher.h"
#include "core/popups.h"
#include "settings/define_ini.h"

namespace torineo {

int runStartup() {
    bool failed = readDefineIni().failed;
    if (!failed) {
        const SelectToolResult start = selectToolFram();
        failed = start.failed;
        if (!failed && start.executed) failed = runChosenTool(start.toolKind).failed;
    }
    if (failed) outputPopup(8);
    writeDefineIni();
    return 0;
}

}  // namespace torineo
