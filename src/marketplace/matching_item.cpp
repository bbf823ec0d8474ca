#include "marketplace/matching_item.h"

#include <chrono>
#include <optional>
#include <vector>

#include "browser/browser_session.h"
#include "core/error_log.h"
#include "core/http.h"
#include "core/progress_bar.h"
#include "core/site_addresses.h"
#include "marketplace/image_files.h"
#include "marketplace/image_match.h"
#include "marketplace/marketplace_search.h"
#include "marketplace/matching_page.h"
#include "marketplace/result_images.h"

namespace torineo {

namespace {

constexpr int STATUS_YAHOO_DOWNLOAD = 3;
constexpr int STATUS_YAHOO_DECODE = 4;
constexpr int STATUS_AMAZON_DOWNLOAD = 5;
constexpr int STATUS_AMAZON_DECODE = 6;
constexpr int STATUS_MATCHED = 7;
// After this many failed tries the sessions keep the driver's own page-load
// time-out: a slow marketplace still gets its page through.
constexpr int TRIES_WITH_TIMEOUT = 3;
constexpr std::string_view PROGRESS_SUFFIX = "の取得中";

// A later result page is opened by its address; navigation returns once the
// page has loaded, so its source is read at once.
std::optional<HtmlDocument> openResultPage(WebDriverSession& driver, const std::string& url) {
    try {
        driver.navigate(url);
        return HtmlDocument::parse(driver.pageSource());
    } catch (...) {
        return std::nullopt;
    }
}

// The first page is the search for the keyword, whose images are fetched
// into `settled` while the page settles; later ones come by address.
HtmlDocument loadResultPage(MatchingSession& session, const std::optional<std::string>& nextUrl,
                            const std::optional<std::string>& keyword, SettledImages& settled) {
    settled = {};
    bool setTimeout = true;
    for (int attempt = 1;; ++attempt) {
        WebDriverSession& driver = session.ensure(setTimeout);
        std::optional<HtmlDocument> page =
            nextUrl ? openResultPage(driver, *nextUrl)
                    : getAmazonSearch(driver, keyword, fetchImagesWhileSettling(settled)).page;
        if (page) return std::move(*page);
        if (attempt == AMAZON_SEARCH_TRIES) {
            raiseFailure("no marketplace result page after " + std::to_string(attempt) + " tries");
        }
        session.drop();
        if (attempt == TRIES_WITH_TIMEOUT) setTimeout = false;
    }
}

struct BlocksEnd {
    bool matched = false;
    bool cancelled = false;
};

// Rates every result block of a page against the item image. The best rate
// so far is kept: an equal rate later on keeps the earlier result's link and
// title.
BlocksEnd rateBlocks(searchResult_Ty& item, const std::vector<ResultBlock>& blocks, SettledImages& settled,
                     const GreyImage& itemImage, const std::string& message, const option_Ty& options) {
    const int total = static_cast<int>(blocks.size());
    const std::string title = message + std::string(PROGRESS_SUFFIX);
    ProgressBarResult bar = createProgressBar(title, title, total);
    if (bar.failed) raiseFailure("no progress window for " + message);
    const double threshold = options.comdef.picRate.value();
    // A cancel confirmed while images load ends the downloads at once.
    const CancelWatch watch(httpClient(), [&bar] { return cancelPopupDuringTransfer(*bar.window); });
    std::optional<ResultImages> images;
    BlocksEnd end;
    for (int step = 1; step <= total; ++step) {
        if (cancelPopup(*bar.window)) {
            end.cancelled = true;
            break;
        }
        showProgressStep(*bar.window, step, total);
        // The window is up now, so the user can cancel the downloads.
        if (step == 1) images.emplace(blocks, settled);
        const auto index = static_cast<std::size_t>(step - 1);
        const ResultBlock& block = blocks[index];
        if (block.sponsored || !block.hasImage) continue;
        item.amazonPicUrl = block.imageUrl;
        DownloadResult downloaded;
        try {
            const std::optional<HttpOutcome> firstTry = images->take(index);
            downloaded = downloadPicFile(block.imageUrl, AMAZON_PIC_NAME, options, firstTry ? &*firstTry : nullptr);
        } catch (const HttpCancelled&) {
            end.cancelled = true;
            break;
        }
        if (downloaded.failed) {
            setItemStatus(item, STATUS_AMAZON_DOWNLOAD);
            continue;
        }
        const std::optional<ColourImage> picture = imread(AMAZON_PIC_NAME, options);
        if (!picture) {
            setItemStatus(item, STATUS_AMAZON_DECODE);
            continue;
        }
        const double rate = matchRate(GreyImage(*picture, itemImage.size()), itemImage);
        if (item.picRate && *item.picRate >= rate) continue;
        item.picRate = rate;
        if (rate > threshold) {
            setItemStatus(item, STATUS_MATCHED);
            end.matched = true;
            break;
        }
        if (block.link) item.amazonUrl = siteAddresses().marketplace + *block.link;
        if (block.title) item.amazonName = block.title;
    }
    bar.window->close();
    return end;
}

}  // namespace

WebDriverSession& MatchingSession::ensure(bool setTimeout) {
    if (driver_) return *driver_;
    ChromeDriverResult started = getChromeDriver(setTimeout);
    if (started.failed)
        throw DriverStartFailure("no browser session could be started", std::source_location::current());
    driver_ = std::move(started.driver);
    if (pageLoadSeconds_ > 0 && setTimeout) {
        driver_->setPageLoadTimeout(std::chrono::seconds(pageLoadSeconds_));
    }
    return *driver_;
}

void MatchingSession::drop() {
    if (driver_) ending_.push_back(driver_->quitInBackground());
    driver_.reset();
}

void setItemStatus(searchResult_Ty& item, int status) {
    item.status = status;
    item.remark = outputErrorMsg(status);
}

bool matchItem(searchResult_Ty& item, MatchingSession& session, const std::string& message, const option_Ty& options) {
    if (downloadPicFile(item.yahooPicUrl, YAHOO_PIC_NAME, options).failed) {
        setItemStatus(item, STATUS_YAHOO_DOWNLOAD);
        return false;
    }
    const std::optional<ColourImage> yahooImage = imread(YAHOO_PIC_NAME, options);
    if (!yahooImage) {
        setItemStatus(item, STATUS_YAHOO_DECODE);
        return false;
    }
    const GreyImage itemImage(*yahooImage, workingSize(yahooImage->size()));

    bool noResults = false;
    bool cancelled = false;
    std::optional<std::string> nextUrl;
    SettledImages settled;
    const long long pages = options.comdef.amazonPageNum.value();
    for (long long page = 0; page < pages; ++page) {
        const ResultPage result = readResultPage(loadResultPage(session, nextUrl, item.amazonKeyword, settled));
        noResults = result.noResults;
        if (noResults || result.blocks.empty()) break;
        const BlocksEnd end = rateBlocks(item, result.blocks, settled, itemImage, message, options);
        cancelled = end.cancelled;
        if (end.matched || end.cancelled || !result.nextLink) break;
        nextUrl = siteAddresses().marketplace + *result.nextLink;
    }
    // A search that showed results of which none could be compared says nothing about the item.
    if (!item.status && !noResults && !item.picRate) setItemStatus(item, STATUS_NOT_COMPARED);
    return cancelled;
}

}  // namespace torineo
