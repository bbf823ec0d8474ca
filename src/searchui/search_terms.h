#pragma once
// The search-term list and the execution records kept parallel to it, as the
// main window changes them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"
#include "records/search_run_lists.h"

namespace torineo {

struct [[nodiscard]] SearchGetInfoResult {
    bool failed = false;
    bool exists = false;
};

// Whether `srhInfo` equals a term of `terms` exactly (case, width and
// blanks count). An absent text is never found.
SearchGetInfoResult searchGetInfo(const std::vector<std::string>& terms, const std::optional<std::string>& srhInfo);

// Appends the term to the run and a fresh execution record for it: the
// options' start and end pages, no times, every counter 0.
void addSearchTerm(SearchRunLists& run, const std::string& term, const option_Ty& options);

// Removes the term at `position` and its execution record. Throws when the
// position lies outside either list.
void removeSearchTerm(SearchRunLists& run, std::size_t position);

}  // namespace torineo
