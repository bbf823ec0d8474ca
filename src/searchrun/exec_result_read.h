#pragma once
// Reading the execution record file back, for the resume check.

#include <vector>

#include "records/exec_info.h"

namespace torineo {

struct [[nodiscard]] ReadExecResultResult {
    bool failed = false;
};

// Appends the records of "./resultsFolder/実行結果.csv" to `records` in file
// order; no file reads nothing. A count that is no integer fails the whole
// read, leaving `records` as they were.
ReadExecResultResult readExecResult(std::vector<execInfo_Ty>& records);

}  // namespace torineo
