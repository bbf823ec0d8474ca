/*
 * Walks a term's items from the saved row to the end, matches those without a status and reports
 * each row it gets through. The items share one browser session, which is dropped after a failed
 * item or when its quota is used up, and opened again when next needed. A failure while matching
 * costs only that item, whereas a driver that cannot start, or a failure outside the matching,
 * ends the stage.
 */
#include "marketplace/matching.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "browser/pause.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/term_number.h"
#include "core/ui.h"
#include "marketplace/image_files.h"
#include "marketplace/matching_item.h"

namespace torineo {

namespace {

constexpr int QUICK_MESSAGE_MILLISECONDS = 1000;
constexpr std::string_view START_SUFFIX = "の取得開始";

// "「001」- Amazon情報(3ページ)": the term number and the item number, from 1.
std::string itemMessage(std::size_t startRowPos, std::size_t row) {
    return "「" + termNumber(startRowPos) + "」- Amazon情報(" + std::to_string(row + 1) + "ページ)";
}

// With amazonDriverCount = N above 1, a session serves at most N items in a row.
bool sessionIsDue(long long& counter, const option_Ty& options) {
    const long long perSession = options.amazonDriverCount;
    if (perSession <= 0) return false;
    ++counter;
    // With N = 3 this holds at counts 1, 4 and 7, so the fourth and seventh rows start afresh; at
    // count 1 no session is open yet.
    return counter % perSession == 1;
}

void waitAfterFailedItem(const option_Ty& options) {
    pauseFor(std::chrono::seconds(std::max<long long>(0, options.networkErrRetryTime.value_or(0))));
}

}  // namespace

AmazonInfoResult getAmazonInfo(const RunTerm& term, const option_Ty& options, EndingSessions& ending,
                               const ItemFinished& itemFinished) {
    AmazonInfoResult result;
    MatchingSession session(options.amazonDriverTimmer, ending);
    try {
        std::vector<searchResult_Ty>& items = term.items();
        // Clamped while still signed: a negative row cast to size_t would become huge and skip the
        // whole list.
        const long long first = std::max<long long>(0, term.record().exitAmazonRow.value_or(0));
        long long counter = 0;
        for (std::size_t row = static_cast<std::size_t>(first); row < items.size(); ++row) {
            const std::string message = itemMessage(term.position, row);
            const std::string started = message + std::string(START_SUFFIX);
            ui().showQuickMessage(started, started, QUICK_MESSAGE_MILLISECONDS);
            // sessionIsDue stands first so that the row is counted even when no session is open.
            if (sessionIsDue(counter, options) && session.open()) session.drop();
            searchResult_Ty& item = items[row];
            if (!item.status) {
                try {
                    result.cancelled = matchItem(item, session, message, options);
                } catch (const DriverStartFailure&) {
                    // Passed on to the outer handler; the catch-all below would mark this item and
                    // go on to the next.
                    throw;
                } catch (...) {
                    // The item is given up, not the run: a fresh session serves the next one.
                    setItemStatus(item, STATUS_NOT_COMPARED);
                    session.drop();
                    waitAfterFailedItem(options);
                }
            }
            // An item that already had a status is reported too, and so is the one during which
            // the user cancelled, since the test for leaving comes after.
            result.failed = !itemFinished(row);
            if (result.failed || result.cancelled) break;
        }
    } catch (const DriverStartFailure&) {
        session.drop();
        logCaughtFailure(91, CHROME_DRIVER_STAGE_ERROR);
        result.failed = true;
    } catch (...) {
        session.drop();
        logCaughtFailure(91, UNEXPECTED_ERROR);
        result.failed = true;
    }
    // Does nothing when a handler has already dropped the session.
    session.drop();
    removePictureFolder();
    return result;
}

}  // namespace torineo
