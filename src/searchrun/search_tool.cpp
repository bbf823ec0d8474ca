#include "searchrun/search_tool.h"

#include "core/popups.h"
#include "core/search_run_lists.h"
#include "marketplace/image_files.h"
#include "runfiles/temp_files.h"
#include "searchrun/resume_check.h"
#include "searchrun/search_run.h"
#include "searchui/search_tool_window.h"

namespace torineo {

namespace {

SearchToolResult runSearchTool(const ToolEntry& inventoryTool) {
    SearchRunLists run;
    const CheckExecInfoResult check = checkExecInfo(run);
    if (check.failed) return {true, false};
    if (check.retryFlag == RETRY_DECLINED) return {false, true};
    // Leftovers of a run that has nothing to resume; a failure is logged only.
    if (check.retryFlag == RETRY_NOTHING) deleteTempFile(run, false, true);

    bool resumePending = check.retryFlag == RETRY_RESUME;
    std::size_t start = check.startRowPos;
    while (true) {
        if (!resumePending) {
            const SearchToolFramResult window = searchToolFram(run, inventoryTool);
            if (window.failed) return {true, window.exitFlag};
            if (!window.runRequested) return {false, window.exitFlag};
            initExecInfo(run);  // logged by itself; the run starts all the same
            start = 0;
        }
        resumePending = false;

        const SearchResultRunResult ran = getSearchResult(run, start);
        if (ran.failed) return {true, false};
        if (ran.cancelled) {
            outputPopup(10);
        } else {
            outputPopup(9);
            deleteTempFile(run, false, false);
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
