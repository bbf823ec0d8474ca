/*
 * Connects the collection and matching stages to the saving of their progress. Each stage gets a
 * callback that stores what it has done so far and answers true on success. Collection saves the
 * auction rows and afterwards the auction-ID table; matching runs finalProcess, which writes the
 * output before the marketplace rows.
 */
#include "searchrun/term_stages.h"

#include "core/constants.h"
#include "core/error_log.h"
#include "listing/search_result_output.h"
#include "runfiles/temp_files.h"
#include "settings/auction_id_release.h"

namespace torineo {

CollectionSettings collectionSettings(Session& session, const YahooBaseUrls& baseUrls) {
    return {session.stcOption,         baseUrls,
            session.stcBlackList1,     session.stcBlackList2,
            session.stcBlackList3,     session.stcDesKeyword,
            session.stcAuctionIdTable, session.stcSellerInfo};
}

CollectionResult collectTerm(const RunTerm& term, Session& session, const YahooBaseUrls& baseUrls) {
    // The callback holds `term` by reference, so it must not be kept beyond this call.
    const CollectionResult collected = getYahooInfo(term, session.stcYahooStopNo, collectionSettings(session, baseUrls),
                                                    [&term] { return !writeTempYahooInfo(term).failed; });
    if (collected.failed) return collected;
    // The candidates of items not written yet keep their IDs out of the file.
    const auto written = static_cast<std::size_t>(term.record().exitAmazonRow.value_or(0));
    // The table is also written after a cancel, and the cancel is passed on beside the outcome of
    // that write.
    return {writeRunAuctionIdTable(term.items(), written, session.stcAuctionIdTable).failed, collected.cancelled};
}

AmazonInfoResult matchTerm(const RunTerm& term, Session& session, EndingSessions& ending) {
    return getAmazonInfo(term, session.stcOption, ending,
                         [&term, &session](std::size_t row) { return !finalProcess(term, row, session).failed; });
}

FinalProcessResult finalProcess(const RunTerm& term, std::size_t resultRowPos, Session& session) {
    try {
        const option_Ty& options = session.stcOption;
        // Output goes first because writeTempAmazonInfo saves the record that counts the batch.
        // After a stop between the two, readTempInfo cuts the output back to the counted rows on
        // resume.
        if (outputSearchResult(term, resultRowPos, options, session.stcAuctionIdTable).failed) return {true};
        return {writeTempAmazonInfo(term, resultRowPos, options.amazonTempFileNum).failed};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
