/*
 * Tells whether a row ends its batch: with size 100 and 250 rows, rows 100, 200 and 250 do.
 */
#include "listing/batches.h"

#include <string>

#include "core/failure.h"

namespace torineo {

bool closesBatch(long long end, long long allResultRow, std::optional<long long> batchSize) {
    // Tested first, so the last row closes its batch without a look at the size.
    if (end >= allResultRow) return true;
    if (!batchSize) raiseFailure("no batch size is set");
    if (*batchSize < 1) raiseFailure("the batch size " + std::to_string(*batchSize) + " is below 1");
    return end % *batchSize == 0;
}

}  // namespace torineo
