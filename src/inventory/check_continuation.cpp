#include "inventory/check_continuation.h"

#include <algorithm>

#include "core/popups.h"

namespace torineo {

std::string continueQuestion(std::size_t stoppedAt, std::size_t total) {
    return "前回はアクセス制限のため " + std::to_string(stoppedAt) + "/" + std::to_string(total) +
           " 件目で中断しました。続きから確認しますか?";
}

std::optional<KeptCheck> takeUpKeptCheck(const std::optional<ReportSource>& source,
                                         std::vector<inventURL_Ty>& records) {
    if (!source) return std::nullopt;
    std::optional<KeptCheck> kept = readCheckJournal();
    const bool sameReport = kept && kept->source == *source && kept->total == records.size();
    // A journal of no decided listing has nothing to take up.
    if (sameReport && !kept->decided.empty()) {
        // A check killed after its last listing stopped at that listing, while its files were written.
        const std::size_t stoppedAt = std::min(kept->decided.size() + 1, kept->total);
        if (popupYesNo(continueQuestion(stoppedAt, kept->total), std::string(CONTINUE_TITLE))) {
            std::copy(kept->decided.begin(), kept->decided.end(), records.begin());
            return kept;
        }
    }
    return KeptCheck{*source, records.size(), {}, 0};
}

}  // namespace torineo
