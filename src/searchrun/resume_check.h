#pragma once
// Whether an interrupted run can be taken up again, and the user's answer.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "auction/search_address.h"
#include "records/exec_info.h"
#include "records/search_run_lists.h"
#include "settings/session.h"

namespace torineo {

inline constexpr std::string_view RESUME_TITLE = "確認";
inline constexpr std::string_view RESUME_QUESTION = "処理が途中で終了していますが、継続して処理を実行しますか?";

enum RetryFlag { RETRY_RESUME = 0, RETRY_NOTHING = 1, RETRY_DECLINED = 2 };

// The record the run stopped at: the first that has not finished, once the
// run has started. Nothing when the run finished or never started.
std::optional<std::size_t> resumePoint(const std::vector<execInfo_Ty>& records);

struct [[nodiscard]] CheckExecInfoResult {
    bool failed = false;
    int retryFlag = RETRY_NOTHING;
    std::size_t startRowPos = 0;
    YahooBaseUrls baseUrls;  // built for the resume
};

// Loads the execution records and their terms into `run`. With an
// interrupted run, asks whether to go on: "Yes" loads the term's items for
// the resume (the seller cache and auction-ID table of `session` take theirs
// again); "No" keeps the records loaded for the decline clean-up. Without
// one, empties the run again.
CheckExecInfoResult checkExecInfo(SearchRunLists& run, Session& session);

}  // namespace torineo
