#include "searchrun/term_stages.h"

#include "core/constants.h"
#include "core/error_log.h"
#include "core/state.h"
#include "listing/search_result_output.h"
#include "runfiles/temp_files.h"
#include "settings/auction_id_release.h"

namespace torineo {

CollectionResult collectTerm(const RunTerm& term) {
    const CollectionResult collected =
        getYahooInfo(term, stcYahooStopNo, [&term] { return !writeTempYahooInfo(term).failed; });
    if (collected.failed) return collected;
    // The candidates of items not written yet keep their IDs out of the file.
    const auto written = static_cast<std::size_t>(term.record().exitAmazonRow.value_or(0));
    return {writeRunAuctionIdTable(term.items(), written).failed, collected.cancelled};
}

AmazonInfoResult matchTerm(const RunTerm& term) {
    return getAmazonInfo(term, [&term](std::size_t row) { return !finalProcess(term, row).failed; });
}

FinalProcessResult finalProcess(const RunTerm& term, std::size_t resultRowPos) {
    try {
        if (outputSearchResult(term, resultRowPos, stcOption).failed) return {true};
        return {writeTempAmazonInfo(term, resultRowPos, stcOption.amazonTempFileNum).failed};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
