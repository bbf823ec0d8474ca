/*
 * Prepares a run's execution records and takes its terms through collection and matching one after
 * another. The record in `run` steers each term: its counters decide which stages are still open,
 * so a fresh term and a resumed one take the same path. For a new run initExecInfo has to come
 * before getSearchResult, while a resume goes straight to the latter with the records and items
 * already loaded. A failed or cancelled term ends the loop, and later terms are not started.
 */
#include "searchrun/search_run.h"

#include <chrono>
#include <system_error>

#include "core/clock.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "records/exec_info.h"
#include "runfiles/temp_files.h"
#include "searchrun/term_stages.h"
#include "settings/auction_id_release.h"
#include "settings/table_files.h"

namespace torineo {

namespace {

constexpr int AUCTION_ID_TABLE_KIND = 1;

// A time already there is kept, so a resumed term does not lose its first start time.
void stampIfEmpty(std::optional<std::string>& time) {
    if (!time || time->empty()) time = formatLocalTime(std::chrono::system_clock::now());
}

// The page counter starts one below the start page: for pages 3 to 5 it begins at 2, and
// collection stays open until it reaches 5. A counter of 0 is open whatever the end page is.
bool collectionIsOpen(const execInfo_Ty& record) {
    const long long done = record.exitYahooPage.value_or(0);
    return done == 0 || done < record.endYahooPage.value_or(0);
}

// With 80 items collected and 50 matched, matching is open. It also counts as open when nothing
// was collected, so matchTerm runs for an empty term too.
bool matchingIsOpen(const execInfo_Ty& record) {
    const long long collected = record.allResultRow.value_or(0);
    return collected == 0 || record.exitAmazonRow.value_or(0) < collected;
}

enum class TermEnd { Finished, Cancelled, Failed };

// One term, from wherever its record says it stands.
TermEnd runTerm(const RunTerm& term, Session& session, const YahooBaseUrls& baseUrls, EndingSessions& ending) {
    // The start time is saved before any collecting, because resumePoint takes a first record
    // without one as a run that never started.
    stampIfEmpty(term.record().startDateTime);
    if (writeExecResult(term.run.stcExecInfo).failed) {
        outputErrorLog(91, std::string(UNEXPECTED_ERROR), outputTraceback());
        return TermEnd::Failed;
    }
    if (collectionIsOpen(term.record())) {
        const CollectionResult collected = collectTerm(term, session, baseUrls);
        if (collected.failed) return TermEnd::Failed;
        if (collected.cancelled) return TermEnd::Cancelled;
    }
    if (matchingIsOpen(term.record())) {
        const AmazonInfoResult matched = matchTerm(term, session, ending);
        if (matched.failed) return TermEnd::Failed;
        if (matched.cancelled) return TermEnd::Cancelled;
    }
    // Reached only when neither stage failed or was cancelled. Otherwise the end time stays empty,
    // which is how resumePoint finds the term again.
    stampIfEmpty(term.record().endDateTime);
    return writeExecResult(term.run.stcExecInfo).failed ? TermEnd::Failed : TermEnd::Finished;
}

}  // namespace

InitExecInfoResult initExecInfo(SearchRunLists& run, Session& session) {
    try {
        std::vector<execInfo_Ty> records;
        // value() throws when a page number is not set; the catch below then reports failure with
        // the old records in `run` still in place.
        const long long startPage = session.stcOption.comdef.yahooStartPageNum.value();
        const long long endPage = session.stcOption.comdef.yahooEndPageNum.value();
        for (const std::string& term : run.stcGetInfo) {
            records.push_back(execInfo_Ty{term, startPage, endPage, std::nullopt, std::nullopt, startPage - 1, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0});
        }
        run.stcExecInfo = std::move(records);
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
    // The release works on the table just read, so the read comes first. Removing the previous
    // run's files is last: a failure in either step returns before it.
    if (readDistTable(AUCTION_ID_TABLE_KIND, session).failed) return {true};
    // Auctions that a cancelled run took up but never listed are free again.
    if (releaseUnlistedCandidates(session.stcAuctionIdTable).failed) return {true};
    return {deleteTempFile(run, false, true).failed};
}

SearchResultRunResult getSearchResult(SearchRunLists& run, std::size_t startRowPos, Session& session,
                                      const YahooBaseUrls& baseUrls, EndingSessions& ending) {
    SearchResultRunResult result;
    try {
        for (std::size_t position = startRowPos; position < run.stcExecInfo.size(); ++position) {
            const RunTerm term{run, position};
            const TermEnd end = runTerm(term, session, baseUrls, ending);
            if (end == TermEnd::Failed) {
                result.failed = true;
                break;
            }
            if (end == TermEnd::Cancelled) {
                result.cancelled = true;
                // The cut-off term's dropped items give their auctions back
                // while the item list still holds them.
                const auto written = term.record().exitAmazonRow.value_or(0);
                // The IDs are released here, before the item list is cleared at the end of the
                // function. A failed release marks the run as failed as well as cancelled.
                if (initAuctionId(run.stcSearchResult, static_cast<std::size_t>(written), session.stcAuctionIdTable)
                        .failed)
                    result.failed = true;
                break;
            }
            // A removal that fails between terms does not stop the run; after the last term it
            // makes the run fail.
            const bool removed = !deleteTempFile(run, false, false).failed;
            if (!removed && position + 1 == run.stcExecInfo.size()) result.failed = true;
        }
    } catch (const std::system_error& error) {
        // Caught ahead of the general handler so that the operating system's own message reaches
        // the log; filesystem errors come this way too.
        logCaughtFailure(92, osErrorMessage(error));
        result.failed = true;
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
        result.failed = true;
    }
    run.stcSearchResult.clear();
    return result;
}

}  // namespace torineo
