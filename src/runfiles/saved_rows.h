#pragma once
// What the intermediate files hold, for the resume and the clean-ups.

#include <filesystem>
#include <string>
#include <vector>

#include "records/tables.h"
#include "runfiles/csv_records.h"

namespace torineo {

// The complete rows of an intermediate file, read as UTF-8 without its
// byte-order mark; `end` counts from the start of the file. A row cut short
// at the end is left out. No file gives no rows; bytes that are no UTF-8
// throw.
std::vector<CsvRecord> savedRows(const std::filesystem::path& path);

// The auction IDs of the candidates among rows of the auction file: the IDs
// that the collection of those items added to the auction-ID table.
std::vector<std::string> candidateAuctionIds(const std::vector<CsvRecord>& rows);

// Takes the IDs out of `auctionIds`; true when it lost an entry.
bool releaseAuctionIds(const std::vector<std::string>& ids, DistTable& auctionIds);

}  // namespace torineo
