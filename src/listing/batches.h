#pragma once
// The matched items of a term are written in batches of the options'
// amazonTempFileNum rows; the last batch of a term may be shorter.
// The listing files and the marketplace intermediate file share the batches,
// so both advance together.

#include <optional>

namespace torineo {

// True when the rows up to `end` (counted from 1) close a batch of
// `batchSize` rows of a term with `allResultRow` rows. Raises when the batch
// size is below 1 or absent.
bool closesBatch(long long end, long long allResultRow, std::optional<long long> batchSize);

}  // namespace torineo
