#include "searchrun/search_tool.h"

#include <tuple>

#include "core/popups.h"
#include "marketplace/image_files.h"
#include "records/search_run_lists.h"
#include "runfiles/temp_files.h"
#include "searchrun/resume_check.h"
#include "searchrun/search_run.h"
#include "searchui/search_tool_fram.h"

namespace torineo {

namespace {

SearchToolResult runSearchTool(Session& session, const ToolEntry& inventoryTool) {
    SearchRunLists run;
    const CheckExecInfoResult check = checkExecInfo(run, session);
    if (check.failed) return {true, false};
    if (check.retryFlag == RETRY_DECLINED) return {false, true};
    // Leftovers of a run that has nothing to resume. A failure is logged only:
    // the next run's preparation removes the same files and stops if it cannot.
    if (check.retryFlag == RETRY_NOTHING) std::ignore = deleteTempFile(run, false, true);

    bool resumePending = check.retryFlag == RETRY_RESUME;
    std::size_t start = check.startRowPos;
    YahooBaseUrls baseUrls = check.baseUrls;
    // The last term's browser closes while the run's end is shown.
    EndingSessions ending;
    while (true) {
        if (!resumePending) {
            const SearchToolFramResult window = searchToolFram(run, session, inventoryTool);
            if (window.failed) return {true, window.exitFlag};
            if (!window.runRequested) return {false, window.exitFlag};
            // A run over the last run's files or a stale auction-ID table would
            // give wrong results and could write over a table it never read.
            if (initExecInfo(run, session).failed) return {true, false};
            start = 0;
            baseUrls = window.baseUrls;
        }
        resumePending = false;

        const SearchResultRunResult ran = getSearchResult(run, start, session, baseUrls, ending);
        if (ran.failed) return {true, false};
        if (ran.cancelled) {
            outputPopup(10);
        } else {
            outputPopup(9);
            // The run's files are complete; scratch files that stay are logged
            // and go with the next start or run.
            std::ignore = deleteTempFile(run, false, false);
        }
    }
}

}  // namespace

SearchToolResult searchToolMain(Session& session, const ToolEntry& inventoryTool) {
    const SearchToolResult result = runSearchTool(session, inventoryTool);
    removePictureFolder();
    return result;
}

}  // namespace torineo
