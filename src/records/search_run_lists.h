#pragma once
// The lists of one search run. The search tool owns one for as long as it is
// open; the main window fills its terms, the run controller its records and
// items, and every stage is handed the part it works on.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/exec_info.h"
#include "records/search_result.h"

namespace torineo {

struct SearchRunLists {
    // The search terms and their execution records, kept parallel: record i
    // belongs to the term in row i.
    std::vector<std::string> stcGetInfo;
    std::vector<execInfo_Ty> stcExecInfo;
    // The items of the term being run; the position is the row number.
    std::vector<searchResult_Ty> stcSearchResult;

    void clear() {
        stcGetInfo.clear();
        stcExecInfo.clear();
        stcSearchResult.clear();
    }

    // When the run started: the first term's start time, absent or empty
    // until then.
    const std::optional<std::string>& runStart() const {
        static const std::optional<std::string> none;
        return stcExecInfo.empty() ? none : stcExecInfo.front().startDateTime;
    }
};

// The term a stage works on: its place in the run, and through the run its
// text, its record and the item list.
struct RunTerm {
    SearchRunLists& run;
    std::size_t position;  // from 0

    const std::string& text() const { return run.stcGetInfo.at(position); }
    execInfo_Ty& record() const { return run.stcExecInfo.at(position); }
    // The record of the term before, whose subtotals this term's go on from.
    const execInfo_Ty* previous() const { return position == 0 ? nullptr : &run.stcExecInfo.at(position - 1); }
    std::vector<searchResult_Ty>& items() const { return run.stcSearchResult; }
};

}  // namespace torineo
