#include "searchrun/search_tool.h"

#include <filesystem>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/state.h"
#include "runfiles/temp_files.h"
#include "searchrun/resume_check.h"
#include "searchrun/search_run.h"
#include "searchui/search_tool_fram.h"

namespace torineo {

namespace {

// Pictures are only scratch copies of a matching stage; a folder that cannot
// go now is overwritten by the next stage, so it costs a log entry only.
void removePictureFolder() {
    try {
        std::filesystem::remove_all(workPath(PIC_FOLDER));
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
}

SearchToolResult runSearchTool(const ToolEntry& inventoryTool) {
    stcGetInfo.clear();
    stcExecInfo.clear();
    stcSearchResult.clear();

    const CheckExecInfoResult check = checkExecInfo();
    if (check.failed) return {true, false};
    if (check.retryFlag == RETRY_DECLINED) return {false, true};
    // Leftovers of a run that has nothing to resume; a failure is logged only.
    if (check.retryFlag == RETRY_NOTHING) deleteTempFile(false, true);

    bool resumePending = check.retryFlag == RETRY_RESUME;
    std::size_t start = check.startRowPos;
    while (true) {
        if (!resumePending) {
            const SearchToolFramResult window = searchToolFram(inventoryTool);
            if (window.failed) return {true, window.exitFlag};
            if (!window.runRequested) return {false, window.exitFlag};
            initExecInfo();  // logged by itself; the run starts all the same
            start = 0;
        }
        resumePending = false;

        const SearchResultRunResult run = getSearchResult(start);
        if (run.failed) return {true, false};
        if (run.cancelled) {
            outputPopup(10);
        } else {
            outputPopup(9);
            deleteTempFile(false, false);
        }
    }
}

}  // namespace

SearchToolResult searchToolMain(const ToolEntry& inventoryTool) {
    const SearchToolResult result = runSearchTool(inventoryTool);
    removePictureFolder();
    return result;
}

}  // namespace torineo
