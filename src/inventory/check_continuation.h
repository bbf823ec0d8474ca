#pragma once
// Taking up a status check that stopped before its end at the access limit
// or by a kill: at "実行" on the same report, the user is
// asked once whether to go on from the first listing not yet decided.

#include <optional>
#include <string>
#include <vector>

#include "inventory/check_journal.h"

namespace torineo {

inline constexpr std::string_view CONTINUE_TITLE = "確認";

// "前回はアクセス制限のため n/N 件目で中断しました。続きから確認しますか?"
std::string continueQuestion(std::size_t stoppedAt, std::size_t total);

// What the check of `records`, read from `source`, starts from. When the
// journal holds listings of the same report (same path and digest) and the
// user takes them up, they replace the first records; otherwise a fresh
// start. Nothing when no report is loaded. Throws when the journal cannot
// be read.
std::optional<KeptCheck> takeUpKeptCheck(const std::optional<ReportSource>& source, std::vector<inventURL_Ty>& records);

}  // namespace torineo
