#include "inventory/invent_run.h"

#include <chrono>
#include <system_error>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/http.h"
#include "core/popups.h"
#include "inventory/invent_files_unit.h"
#include "inventory/invent_report.h"
#include "inventory/invent_result_file.h"
#include "inventory/listing_check.h"
#include "inventory/stock_update_files.h"

namespace torineo {

namespace {

constexpr std::string_view CHECK_TITLE = "ヤフオク情報取得中";
constexpr int ACCESS_LIMIT_POPUP = 15;

}  // namespace

InventLoadResult InventRun::loadReport(std::string& inventToolFolder) {
    InventReportResult report = readInventReport(inventToolFolder);
    if (report.failed || !report.records) return {report.failed, false};
    stcInventReport = std::move(*report.records);
    return {false, true};
}

void InventRun::listingFinished(std::size_t index, inventURL_Ty record) {
    stcInventReport.at(index) = std::move(record);
}

InventCheckResult InventRun::getIndividYahooInfo(const InventRunSettings& settings) {
    const int total = static_cast<int>(stcInventReport.size());
    const ProgressBarResult progress = createProgressBar(std::string(CHECK_TITLE), std::string(CHECK_TITLE), total);
    if (progress.failed) return {true, false, false};
    const ListingCheckSettings checkSettings{settings.options.priceTable, settings.options.daysToShip,
                                             settings.blackList1, settings.blackList2};
    try {
        // A cancel confirmed while a listing's pages load ends their transfers at once; the listing
        // cut short stays as it was, as after a cancel between two listings.
        const CancelWatch watch(httpClient(), [&progress] { return cancelPopupDuringTransfer(*progress.window); });
        for (int n = 1; n <= total; ++n) {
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
    const InventCheckResult check = getIndividYahooInfo(settings);
    InventRunResult result{check.failed, check.cancelled};
    if (!check.failed && !check.cancelled) {
        // Whatever stops the run before the unit is complete leaves none of its files.
        FileUnit unit(inventFilesList());
        const InventFileResult report = outputInventResult(stcInventReport, unit);
        result = {report.failed, report.cancelled};
        if (!report.failed && !report.cancelled) {
            const InventFileResult uploads =
                createInventResultFile(stcInventReport, {settings.options.priceTable, settings.options.defStopper},
                                       settings.auctionIds, settings.asins, std::chrono::system_clock::now(), unit);
            result = {uploads.failed, uploads.cancelled};
        }
    }
    if (check.overLimit) outputPopup(ACCESS_LIMIT_POPUP);
    return result;
}

}  // namespace torineo
