#include "inventory/invent_run.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/http.h"
#include "core/popups.h"
#include "core/progress_bar.h"
#include "inventory/check_continuation.h"
#include "inventory/invent_files_unit.h"
#include "inventory/invent_report.h"
#include "inventory/invent_result_file.h"
#include "inventory/listing_check.h"
#include "inventory/stock_update_files.h"

namespace torineo {

namespace {

constexpr std::string_view CHECK_TITLE = "ヤフオク情報取得中";
constexpr int ACCESS_LIMIT_POPUP = 15;

// Runs `step`; what it throws is logged as the run's failure (code 92 for
// the system's, else 91) and gives true.
template <typename Step>
bool failedStep(Step step) {
    try {
        step();
        return false;
    } catch (const std::system_error& error) {
        logCaughtFailure(92, osErrorMessage(error));
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
    }
    return true;
}

}  // namespace

InventLoadResult InventRun::loadReport(std::string& inventToolFolder) {
    InventReportResult report = readInventReport(inventToolFolder);
    if (report.failed || !report.records) return {report.failed, false};
    stcInventReport = std::move(*report.records);
    source_ = std::move(report.source);
    return {false, true};
}

void InventRun::listingFinished(std::size_t index, inventURL_Ty record) {
    stcInventReport.at(index) = std::move(record);
    decided_ = index + 1;
    // A journal that cannot be written was logged; the check goes on without it.
    if (journal_) std::ignore = journal_->append(index, stcInventReport[index]);
    if (listingDecided_) listingDecided_(index, stcInventReport[index]);
}

void InventRun::addJournalEnd(FileUnit& unit, bool overLimit, const ReportSource& source) const {
    KeptCheck end{source, stcInventReport.size(), {}, 0};
    if (overLimit) {
        end.decided.assign(stcInventReport.begin(), stcInventReport.begin() + static_cast<std::ptrdiff_t>(decided_));
        end.delivered = decided_;
    }
    // An empty journal keeps nothing; it is removed once the unit is in place.
    unit.add(checkJournalPath(), overLimit ? checkJournalBytes(end) : std::string());
}

InventFileResult InventRun::writeUploads(const InventRunSettings& settings, FileUnit& unit, bool overLimit,
                                         const std::optional<KeptCheck>& start) {
    if (start && failedStep([&] { addJournalEnd(unit, overLimit, start->source); })) return {true, false};
    const InventFileResult uploads = createInventResultFile(
        stcInventReport, {settings.options.priceTable, settings.options.defStopper}, settings.auctionIds,
        settings.asins, std::chrono::system_clock::now(), unit, start ? start->delivered : 0);
    if (!uploads.failed && !uploads.cancelled && start && !overLimit) {
        // The empty journal in its place keeps nothing; one a kill leaves is read as none.
        forgetKeptCheck();
    }
    return uploads;
}

InventCheckResult InventRun::getIndividYahooInfo(const InventRunSettings& settings, std::size_t first) {
    const int total = static_cast<int>(stcInventReport.size());
    const ProgressBarResult progress = createProgressBar(std::string(CHECK_TITLE), std::string(CHECK_TITLE), total);
    if (progress.failed) return {true, false, false};
    const ListingCheckSettings checkSettings{settings.options.priceTable, settings.options.daysToShip,
                                             settings.blackList1, settings.blackList2};
    try {
        // A cancel confirmed while a listing's pages load ends their transfers at once; the listing
        // cut short stays as it was, as after a cancel between two listings.
        const CancelWatch watch(httpClient(), [&progress] { return cancelPopupDuringTransfer(*progress.window); });
        for (int n = static_cast<int>(first) + 1; n <= total; ++n) {
            const std::size_t index = static_cast<std::size_t>(n - 1);
            stcInventReport[index].remark = std::string();
            if (cancelPopup(*progress.window)) return {false, true, false};
            showProgressStep(*progress.window, n, total);
            ListingCheck check = checkListing(stcInventReport[index], checkSettings, settings.sellerCache);
            if (watch.cancelled()) return {false, true, false};
            if (check.outcome == ListingOutcome::AccessLimit) return {false, false, true};
            listingFinished(index, std::move(check.record));
        }
        return {false, false, false};
    } catch (const std::system_error& error) {
        progress.window->close();
        logCaughtFailure(92, osErrorMessage(error));
    } catch (...) {
        progress.window->close();
        logCaughtFailure(91, UNEXPECTED_ERROR);
    }
    return {true, false, false};
}

InventRunResult InventRun::getInventInfo(const InventRunSettings& settings) {
    std::optional<KeptCheck> start;
    const bool startFailed = failedStep([&] {
        start = takeUpKeptCheck(source_, stcInventReport);
        // Without a report there is nothing to take up later.
        if (!start) std::filesystem::remove(checkJournalPath());
        if (start) journal_.emplace(*start);
    });
    if (startFailed) return {true, false};
    decided_ = start ? start->decided.size() : 0;
    const InventCheckResult check = getIndividYahooInfo(settings, decided_);
    journal_.reset();
    // Only the access limit (and a kill, which cannot say so) leaves a check to take up:
    // after a cancel or a failure the next run starts over, as the question names the limit.
    if (check.failed || check.cancelled) forgetKeptCheck();
    InventRunResult result{check.failed, check.cancelled};
    if (!check.failed && !check.cancelled) {
        // Whatever stops the run before the unit is complete leaves none of its files.
        FileUnit unit(inventFilesList());
        const InventFileResult report = outputInventResult(stcInventReport, unit);
        result = {report.failed, report.cancelled};
        if (!report.failed && !report.cancelled) {
            const InventFileResult uploads = writeUploads(settings, unit, check.overLimit, start);
            result = {uploads.failed, uploads.cancelled};
        }
    }
    if (check.overLimit) outputPopup(ACCESS_LIMIT_POPUP);
    result.overLimit = check.overLimit;
    return result;
}

}  // namespace torineo
