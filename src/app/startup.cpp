#include "app/startup.h"

#include <tuple>

#include "app/select_tool.h"
#include "app/tool_launcher.h"
#include "core/constants.h"
#include "core/open_folder.h"
#include "core/paths.h"
#include "core/popups.h"
#include "runfiles/temp_files.h"
#include "settings/define_ini.h"

namespace torineo {

namespace {

// The clean-up after a declined resume, and the kept listings shown to the user.
bool cleanUpDeclinedRun() {
    const InitTempInfoResult cleanUp = initTempInfo();
    if (cleanUp.failed) return false;
    if (!cleanUp.openResultsFolder) return true;
    return !open_folder(fromPath(workPath(RESULTS_FOLDER)) + "/").failed;
}

}  // namespace

int runStartup() {
    // A definition file that could not be read stays as the user has it.
    const bool definitionRead = !readDefineIni().failed;
    bool failed = !definitionRead;
    if (!failed) {
        const SelectToolResult start = selectToolFram();
        failed = start.failed;
        if (!failed && start.executed) {
            const ToolRunResult tool = runChosenTool(start.toolKind);
            failed = tool.failed;
            if (!failed && tool.exitFlag) failed = !cleanUpDeclinedRun();
        }
    }
    if (failed) outputPopup(8);
    if (definitionRead) std::ignore = writeDefineIni();
    return 0;
}

}  // namespace torineo
