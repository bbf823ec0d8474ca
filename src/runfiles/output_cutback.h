#pragma once
// The search result, new-listing and price-rule files grow by whole batches,
// and a batch counts only once the execution record that counts it is saved.
// Rows past the counts belong to a batch cut short (a kill, a full disk): they
// are cut off before the batch is written again, so no row is ever doubled.

#include <cstddef>
#include <optional>
#include <string>

#include "records/search_run_lists.h"

namespace torineo {

// How many data rows each output file holds once `term` stands where its
// record says (earlier terms included).
struct OutputRows {
    long long result = 0;
    long long advert = 0;
    long long price = 0;
};
OutputRows countedOutputRows(const RunTerm& term);

// Cuts the three output files of the run started at `runStart` back to
// `rows` data rows after their headers; a file that holds fewer rows loses
// only a row cut short, one without its whole header goes. Throws on a
// file-system failure.
void cutOutputBack(const OutputRows& rows, const std::optional<std::string>& runStart);

}  // namespace torineo
