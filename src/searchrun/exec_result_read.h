#pragma once
// Reading the execution record file back, for the resume check.

namespace torineo {

struct [[nodiscard]] ReadExecResultResult {
    bool failed = false;
};

// Appends the records of "./resultsFolder/実行結果.csv" to stcExecInfo in file
// order; no file reads nothing. A count that is no integer fails the whole
// read, leaving stcExecInfo as it was.
ReadExecResultResult readExecResult();

}  // namespace torineo
