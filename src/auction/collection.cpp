#include "auction/collection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "auction/collection_filters.h"
#include "auction/page_fetch.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/http.h"
#include "core/progress_bar.h"
#include "core/term_number.h"
#include "core/ui.h"

namespace torineo {

namespace {

constexpr std::string_view NO_RESULT_PAGE = "ヤフオク情報が取得出来ませんでした。";
constexpr std::string_view NO_ENTRIES = "ヤフオク情報が存在しませんでした。";
constexpr std::string_view RESULT_LIST_CLASS = "Products__list";
constexpr std::string_view ENTRY_CLASS = "Product";
constexpr int QUICK_MESSAGE_MILLISECONDS = 2000;

enum class Ending { NextPage, Finished, Cancelled, Failed };

// Page codes by which the site says that the term has no further page, or
// that it refuses more for a while: both end the term without failure.
bool endsTheTerm(int code) { return code == YAHOO_ACCESS_LIMIT || (code >= YAHOO_NO_ITEM && code <= YAHOO_NO_PAGE); }

class TermCollection {
public:
    TermCollection(const RunTerm& term, long long stopCount, const CollectionSettings& settings,
                   const PageCollected& pageCollected)
        : term_(term), stopCount_(stopCount), settings_(settings), pageCollected_(pageCollected) {}
    CollectionResult run();

private:
    Ending collectPages();
    Ending collectPage(long long pageIndex);
    Ending failWith(std::optional<std::string> message);
    void dropCutShortPage();
    void closeWindow();

    RunTerm term_;
    long long stopCount_;
    const CollectionSettings& settings_;
    const PageCollected& pageCollected_;
    std::unique_ptr<ProgressWindow> window_;
    // An error 91 to log once the window is closed, with its message or none.
    bool errorSet_ = false;
    std::optional<std::string> errorMessage_;
    std::size_t pageStart_ = 0;  // row of the first item of the page in hand
};

CollectionResult TermCollection::run() {
    Ending ending = Ending::Failed;
    try {
        ending = collectPages();
    } catch (const std::system_error& error) {
        closeWindow();
        logCaughtFailure(92, osErrorMessage(error));
    } catch (...) {
        closeWindow();
        logCaughtFailure(91, UNEXPECTED_ERROR);
    }
    closeWindow();
    if (errorSet_) outputErrorLog(91, errorMessage_, std::nullopt);
    return {ending == Ending::Failed, ending == Ending::Cancelled};
}

void TermCollection::closeWindow() {
    if (!window_) return;
    window_->close();
    window_.reset();
}

Ending TermCollection::collectPages() {
    const execInfo_Ty& record = term_.record();
    for (long long page = record.exitYahooPage.value_or(0); page < record.endYahooPage.value_or(0); ++page) {
        const Ending ending = collectPage(page);
        if (ending != Ending::NextPage) return ending;
    }
    return Ending::Finished;
}

Ending TermCollection::collectPage(long long pageIndex) {
    const std::string title =
        "「" + termNumber(term_.position) + "」- ヤフオク情報(" + std::to_string(pageIndex + 1) + "ページ)の取得";
    ui().showQuickMessage(std::string(SEARCH_TOOL), title + "開始", QUICK_MESSAGE_MILLISECONDS);

    const YahooPageResult fetched = getYahooUrlInfo(term_.text(), static_cast<int>(pageIndex), settings_.baseUrls);
    if (!fetched.page) return endsTheTerm(fetched.code) ? Ending::Finished : failWith(std::string(NO_RESULT_PAGE));
    const auto list = fetched.page->first(HtmlQuery("div").classNamed(std::string(RESULT_LIST_CLASS)));
    if (!list) raiseFailure("the result page has no result list");
    const std::vector<HtmlElement> entries = list->every(HtmlQuery("li").classNamed(std::string(ENTRY_CLASS)));
    if (entries.empty()) return failWith(std::string(NO_ENTRIES));
    std::size_t count = entries.size();
    if (stopCount_ > 0) count = std::min(count, static_cast<std::size_t>(stopCount_));
    const int total = static_cast<int>(count);

    ProgressBarResult bar = createProgressBar(title + "中", title, total);
    if (bar.failed) return Ending::Failed;
    window_ = std::move(bar.window);

    execInfo_Ty& record = term_.record();
    std::vector<searchResult_Ty>& items = term_.items();
    long long rows = record.allResultRow.value_or(0);
    pageStart_ = items.size();
    // A cancel confirmed while an entry's pages load ends that entry's transfers at once.
    const CancelWatch watch(httpClient(), [this] { return cancelPopupDuringTransfer(*window_); });
    for (int step = 1; step <= total; ++step) {
        if (cancelPopup(*window_)) {
            dropCutShortPage();
            return Ending::Cancelled;
        }
        showProgressStep(*window_, step, total);
        YahooEntryResult entry = filterYahooEntry(entries[static_cast<std::size_t>(step - 1)], settings_);
        if (watch.cancelled()) {
            dropCutShortPage();
            return Ending::Cancelled;
        }
        if (entry.failed) return failWith(std::nullopt);
        items.push_back(std::move(entry.item));
        ++rows;
    }
    closeWindow();
    record.exitYahooPage = pageIndex + 1;
    record.allResultRow = rows;
    return pageCollected_() ? Ending::NextPage : Ending::Failed;
}

Ending TermCollection::failWith(std::optional<std::string> message) {
    errorSet_ = true;
    errorMessage_ = std::move(message);
    return Ending::Failed;
}

// A page cut short is read again from its start when the run resumes; the
// auction IDs its items took would then drop them as already taken up, once
// the table is saved. So its items leave, and give their IDs back.
void TermCollection::dropCutShortPage() {
    std::vector<searchResult_Ty>& items = term_.items();
    for (std::size_t row = pageStart_; row < items.size(); ++row) {
        const searchResult_Ty& item = items[row];
        // Only a candidate took its ID; a duplicate's ID was in the table before.
        if (item.status || !item.yahooAuctionId) continue;
        const auto& ids = settings_.auctionIds.entries();
        const auto found = std::find(ids.begin(), ids.end(), *item.yahooAuctionId);
        if (found != ids.end()) settings_.auctionIds.removeRow(static_cast<std::size_t>(found - ids.begin()));
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(pageStart_), items.end());
}

}  // namespace

CollectionResult getYahooInfo(const RunTerm& term, long long stopCount, const CollectionSettings& settings,
                              const PageCollected& pageCollected) {
    return TermCollection(term, stopCount, settings, pageCollected).run();
}

}  // namespace torineo
