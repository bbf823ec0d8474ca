#include "searchrun/search_tool.h"

#include <filesystem>
#include <tuple>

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
    // Leftovers of a run that has nothing to resume. A failure is logged only:
    // the next run's preparation removes the same files and stops if it cannot.
    if (check.retryFlag == RETRY_NOTHING) std::ignore = deleteTempFile(false, true);

    bool resumePending = check.retryFlag == RETRY_RESUME;
    std::size_t start = check.startRowPos;
    while (true) {
        if (!resumePending) {
            const SearchToolFramResult window = searchToolFram(inventoryTool);
            if (window.failed) return {true, window.exitFlag};
            if (!window.runRequested) return {false, window.exitFlag};
            // A run over the last run's files or a stale auction-ID table would
            // give wrong results and could write over a table it never read.
            if (initExecInfo().failed) return {true, false};
            start = 0;
        }
        resumePending = false;

        const SearchResultRunResult run = getSearchResult(start);
        if (run.failed) return {true, false};
        if (run.cancelled) {
            outputPopup(10);
        } else {
            outputPopup(9);
            // The run's files are complete; scratch files that stay are logged
            // and go with the next start or run.
            std::ignore = deleteTempFile(false, false);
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
