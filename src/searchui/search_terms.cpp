/*
 * Keeps the run's terms and their execution records in step, so that one index names the same term
 * in both lists. Adding appends to both and removing erases from both. addSearchTerm does not look
 * for duplicates itself; a caller that wants terms to be unique asks searchGetInfo first.
 */
#include "searchui/search_terms.h"

#include <algorithm>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"

namespace torineo {

namespace {

execInfo_Ty freshExecRecord(const std::string& term, const option_Ty& options) {
    execInfo_Ty record;
    record.getInfo = term;
    record.startYahooPage = options.comdef.yahooStartPageNum;
    record.endYahooPage = options.comdef.yahooEndPageNum;
    // The counters are optional, so each is set to 0 explicitly; the loop goes over pointers to
    // members, and a new counter has to be added to this list.
    for (std::optional<long long> execInfo_Ty::*counter :
         {&execInfo_Ty::exitYahooPage, &execInfo_Ty::allResultRow, &execInfo_Ty::exitYahooRow,
          &execInfo_Ty::exitAmazonRow, &execInfo_Ty::exitResultRow, &execInfo_Ty::subTotalResult,
          &execInfo_Ty::advertOutputEnt, &execInfo_Ty::subTotalAdvert, &execInfo_Ty::priceOutputEnt,
          &execInfo_Ty::subTotalPrice}) {
        record.*counter = 0;
    }
    return record;
}

}  // namespace

SearchGetInfoResult searchGetInfo(const std::vector<std::string>& terms, const std::optional<std::string>& srhInfo) {
    try {
        // An absent text is an ordinary "not found", not a failure.
        if (!srhInfo) return {false, false};
        return {false, std::find(terms.begin(), terms.end(), *srhInfo) != terms.end()};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false};
    }
}

void addSearchTerm(SearchRunLists& run, const std::string& term, const option_Ty& options) {
    run.stcGetInfo.push_back(term);
    run.stcExecInfo.push_back(freshExecRecord(term, options));
}

void removeSearchTerm(SearchRunLists& run, std::size_t position) {
    // The lists are parallel; a position that one of them lacks means they
    // went out of step, which must not be papered over.
    if (position >= run.stcGetInfo.size() || position >= run.stcExecInfo.size()) {
        raiseFailure("no search term at row " + std::to_string(position));
    }
    // Reached only when both lists hold the position, so neither is erased alone. Later rows move
    // up by one: after removing row 1 of three, the old row 2 is row 1.
    run.stcGetInfo.erase(run.stcGetInfo.begin() + static_cast<std::ptrdiff_t>(position));
    run.stcExecInfo.erase(run.stcExecInfo.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace torineo
