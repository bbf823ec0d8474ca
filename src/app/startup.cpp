#include "app/startup.h"

#include <tuple>

#include "app/select_tool.h"
#include "app/tool_launcher.h"
#include "browser/webdriver_service.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/open_folder.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/site_addresses.h"
#include "inventory/invent_files_unit.h"
#include "runfiles/temp_files.h"
#include "searchrun/exec_result_read.h"
#include "settings/define_ini.h"

namespace torineo {

namespace {

// The clean-up after a declined resume, and the kept listings shown to the
// user. Declining wrote nothing, so the records are those the offer was made on.
bool cleanUpDeclinedRun(Session& session) {
    SearchRunLists declined;
    if (readExecResult(declined.stcExecInfo).failed) return false;
    const InitTempInfoResult cleanUp = initTempInfo(declined, session.stcAuctionIdTable);
    if (cleanUp.failed) return false;
    if (!cleanUp.openResultsFolder) return true;
    return !open_folder(fromPath(workPath(RESULTS_FOLDER)) + "/").failed;
}

// The web sites' addresses are read before anything is fetched, so that a
// line that cannot be used is reported at the start.
bool loadAddresses() {
    try {
        loadSiteAddresses();
        return true;
    } catch (const std::exception& error) {
        logCaughtFailure(91, error.what());
        return false;
    }
}

}  // namespace

bool runStartupAround(const SessionTool& tool) {
    const int missedBefore = missedErrorLogEntries();
    // Browsers, folders and files a killed run left behind go before anything
    // else starts, and before any table is read.
    removeBrowserLeftovers();
    const bool savesFinished = finishInterruptedSaves();
    // What the tools share for as long as the process lives.
    Session session;
    // A definition file that could not be read stays as the user has it.
    const bool definitionRead = savesFinished && !readDefineIni(session.stcDefineIni).failed;
    bool failed = !definitionRead;
    if (!failed) failed = !loadAddresses();
    if (!failed) {
        const ToolRunResult ran = tool(session);
        failed = ran.failed;
        if (!failed && ran.exitFlag) failed = !cleanUpDeclinedRun(session);
    }
    // A failure the log could not take was shown whole already (popup kind
    // 90); the log holds nothing to send the user to.
    if (failed && missedErrorLogEntries() == missedBefore) outputPopup(8);
    // The last step: a save that fails is logged with the file's name and
    // leaves the old file whole, and there is nothing left to stop.
    if (definitionRead) std::ignore = writeDefineIni(session.stcDefineIni);
    return failed;
}

int runStartup() {
    // With windows every failure has had its popup; the process ends as it always did.
    std::ignore = runStartupAround([](Session& session) {
        const SelectToolResult start = selectToolFram();
        if (start.failed || !start.executed) return ToolRunResult{start.failed, false};
        return runChosenTool(start.toolKind, session);
    });
    return 0;
}

}  // namespace torineo
