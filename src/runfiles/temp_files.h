#pragma once
// The two intermediate files of the search term being run, in tempFolder:
// the auction file receives the collected items page by page, the marketplace
// file their match results batch by batch. Both are only ever appended to, so
// a resumed run rebuilds the item list exactly as it stood at the last save.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/search_run_lists.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

struct [[nodiscard]] TempFileResult {
    bool failed = false;
};

// Appends items exitYahooRow .. allResultRow-1 of `term` to the auction
// file, then advances exitYahooRow and saves the execution records. Writes
// nothing (not even the records) when there is no new item. Call after
// every result page, once exitYahooPage and allResultRow moved.
TempFileResult writeTempYahooInfo(const RunTerm& term);

// Called after every finished item (row `getRowPos` of the item list), right
// after the result files were written for it. When the item closes a batch of
// `batchSize` items or is the term's last, appends items
// exitAmazonRow .. getRowPos to the marketplace file, advances exitAmazonRow
// and saves the execution records; otherwise writes nothing.
TempFileResult writeTempAmazonInfo(const RunTerm& term, std::size_t getRowPos, std::optional<long long> batchSize);

struct [[nodiscard]] ReadTempInfoResult {
    bool failed = false;
    bool termRestarted = false;
};

// Rebuilds the item list (and the seller cache) for resuming `term`, from as
// many rows of each file as its execution record counts
// as saved; rows past those (a save cut short) are cut off the files, and so
// are rows of the search result, new-listing and price-rule files past the
// record's counts. Candidates not yet written take their auction IDs into the
// auction-ID table again. When an intermediate file holds fewer items than
// the record counts, the term cannot go on: it is set back to its first page
// instead (termRestarted), its files are removed and its search result rows
// cut off; its listings stay, with their IDs in the table.
ReadTempInfoResult readTempInfo(const RunTerm& term, DistTable& auctionIds, std::vector<sellerInfo_Ty>& sellerCache);

// Removes tempFolder and empties the run's item list; with `execDelete` or
// `allDelete` also the execution record file and the search result file, and
// with `allDelete` the run's new-listing and price-rule files.
TempFileResult deleteTempFile(SearchRunLists& run, bool allDelete = true, bool execDelete = false);

// For a new run started over a cancelled one, whose listing files stay: the
// candidates of its cut-off term that no listing holds give their auction IDs
// back, and the table is saved. Nothing happens without an auction file.
TempFileResult releaseUnlistedCandidates(DistTable& auctionIds);

struct [[nodiscard]] InitTempInfoResult {
    bool failed = false;
    bool openResultsFolder = false;  // listing rows were kept: show them
};

// The clean-up after the user declined to resume the interrupted `run`,
// which is empty afterwards.
InitTempInfoResult initTempInfo(SearchRunLists& run, DistTable& auctionIds);

}  // namespace torineo
