#include "searchrun/resume_check.h"

#include <string>
#include <utility>

#include "auction/search_address.h"
#include "core/popups.h"
#include "runfiles/temp_files.h"
#include "searchrun/exec_result_read.h"

namespace torineo {

std::optional<std::size_t> resumePoint(const std::vector<execInfo_Ty>& records) {
    // Terms run in order and a term's end time is saved last, so the first
    // record without one is where the run stopped; that holds also between
    // two terms and inside a term's first page.
    if (records.empty() || !records.front().startDateTime || records.front().startDateTime->empty())
        return std::nullopt;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].endDateTime || records[i].endDateTime->empty()) return i;
    }
    return std::nullopt;
}

CheckExecInfoResult checkExecInfo(SearchRunLists& run, Session& session) {
    if (readExecResult(run.stcExecInfo).failed) return {true, RETRY_NOTHING, 0, {}};
    for (const execInfo_Ty& record : run.stcExecInfo) run.stcGetInfo.push_back(record.getInfo.value_or(""));

    const std::optional<std::size_t> point = resumePoint(run.stcExecInfo);
    if (!point) {
        run.clear();
        return {false, RETRY_NOTHING, 0, {}};
    }
    if (!popupYesNo(std::string(RESUME_QUESTION), std::string(RESUME_TITLE))) return {false, RETRY_DECLINED, 0, {}};
    BaseUrlResult built = createBaseYahooUrl(session.stcOption, session.stcDefineIni);
    if (built.failed || readTempInfo({run, *point}, session.stcAuctionIdTable, session.stcSellerInfo).failed)
        return {true, RETRY_NOTHING, 0, {}};
    return {false, RETRY_RESUME, *point, std::move(built.urls)};
}

}  // namespace torineo
