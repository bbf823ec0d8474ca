#include "listing/batches.h"

#include <string>

#include "core/failure.h"
#include "core/state.h"

namespace torineo {

bool closesBatch(long long end, long long allResultRow) {
    if (end >= allResultRow) return true;
    const long long batchSize = stcOption.amazonTempFileNum.value();
    if (batchSize < 1) raiseFailure("the batch size " + std::to_string(batchSize) + " is below 1");
    return end % batchSize == 0;
}

}  // namespace torineo
