/*
 * Simulates a marketplace on a local server: a home page that hands out numbered session cookies,
 * search pages built from the results a test sets, and images. The cookie number separates
 * browsers from requests without one; only the latter have their image requests counted, delayed
 * or failed. A new search's page carries a script that reports back to /shown, and searchShown
 * compares that report with the latest search. The handlers wait on a condition variable for their
 * delays, which the destructor cuts short.
 */
#include "sites/marketplace_site.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace torineo::test {

namespace {

// Works in a single pass over the input, so the & of an inserted entity is not escaped again: a&<b
// becomes a&amp;&lt;b. Quotes are covered because the results also go into double-quoted
// attributes. UTF-8 bytes pass through unchanged.
std::string escapeHtml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// As a browser sends a form field: UTF-8, blanks as "+", the rest of the non-alphanumerics as %XX.
std::string formEncode(const std::string& text) {
    std::string encoded;
    // Unsigned, because std::isalnum must not get a negative value and %02X would print a
    // sign-extended one. The three UTF-8 bytes of あ become %E3%81%82.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

constexpr std::string_view BROWSER_COOKIE = "session-id";

// The script and the style name sg-col-4-of-24, a class of the result blocks, so searching the
// text for that name finds it before any block. The form sends its text as k to /s, the same
// parameter that the handler there reads.
constexpr const char* PAGE_HEAD = R"(<!doctype html>
<html lang="ja-jp"><head><meta charset="utf-8"><title>Amazon.co.jp</title>
<script>window.ue_t0 = window.ue_t0 || +new Date(); var nav = {"sg-col-4-of-24": "not a block"};</script>
<style>.sg-col-4-of-24 { width: 25%; } .a-color-secondary { color: #565959; }</style>
</head><body>
<header id="navbar"><div id="nav-belt"><a href="/" class="nav-logo-link" aria-label="Amazon.co.jp">Amazon</a>
<form id="nav-search-bar-form" name="site-search" accept-charset="utf-8" action="/s" method="get" role="search">
<input type="hidden" name="__mk_ja_JP" value="カタカナ">
<select id="searchDropdownBox" name="i"><option value="aps" selected>すべて</option><option value="toys">おもちゃ</option></select>
<input type="text" id="twotabsearchtextbox" name="k" value="" autocomplete="off" placeholder="検索 Amazon.co.jp">
<input type="submit" id="nav-search-submit-button" value="Go">
</form></div><div id="nav-main"><span class="a-color-secondary">お届け先 東京都</span></div></header>
)";

constexpr const char* PAGE_FOOT =
    R"(<footer class="navLeftFooter"><span class="a-color-secondary">© 1996-2025, Amazon.com, Inc.</span></footer>
<script>if (window.ue) { ue.count("pageLoaded", 1); }</script>
</body></html>
)";

}  // namespace

// All handlers are registered before the server starts at the end.
MarketplaceSite::MarketplaceSite(Connections connections) {
    server_.setConnections(connections);
    httplib::Server& routes = server_.routes();
    routes.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        // Only a visitor without a number gets one, so a browser keeps its number on later visits.
        // browserOf uses 0 for "no cookie", so 0 must never be handed out.
        if (browserOf(request) == 0) {
            std::lock_guard lock(mutex_);
            response.set_header("Set-Cookie",
                                std::string(BROWSER_COOKIE) + "=" + std::to_string(++browsers_) + "; Path=/");
        }
        response.set_content(homePage(), "text/html; charset=utf-8");
    });
    routes.Get("/s", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string keyword = request.get_param_value("k");
        const int page = request.has_param("page") ? std::stoi(request.get_param_value("page")) : 1;
        // Stays 0 for a request that names a page, even page 1; resultPage then leaves out the
        // reporting script.
        int search = 0;
        {
            // The block ends the lock before waitIfSlow and resultPage, which lock the same mutex
            // themselves. The visit is recorded before the delay, the keyword in searched_ only
            // after it.
            std::lock_guard lock(mutex_);
            visits_.push_back({browserOf(request), page});
            if (!request.has_param("page")) search = ++searches_;
        }
        waitIfSlow(keyword);
        response.set_content(resultPage(keyword, page, search), "text/html; charset=utf-8");
    });
    routes.Get("/shown", [this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        // The maximum keeps a late report of an older search from undoing a newer one: after the
        // reports 2 and then 1 the value is still 2.
        shownSearch_ = std::max(shownSearch_, std::stoi(request.get_param_value("search")));
    });
    routes.Get(R"(/images/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        // Images that a browser with a session cookie loads for the page itself stay out of the
        // counts, the delay and the failures.
        const bool download = browserOf(request) == 0;
        std::unique_lock lock(mutex_);
        if (download) {
            ++imageDownloads_[request.path];
            // Counts this download before comparing, so three that overlap raise the maximum to 3.
            mostDownloadsAtOnce_ = std::max(mostDownloadsAtOnce_, ++downloadsNow_);
            // Waiting releases the mutex, which lets other downloads in to be counted as
            // simultaneous. It is held again afterwards, so the decrement is guarded as well.
            ending_.wait_for(lock, imageDelay_, [this] { return ended_; });
            --downloadsNow_;
        }
        // A path without planned failures gets an entry of 0 here and passes. With 2 planned, two
        // downloads answer 503 and the third goes on to the image; the failed ones were already
        // counted above.
        if (int& failures = imageFailures_[request.path]; download && failures > 0) {
            --failures;
            response.status = 503;
            return;
        }
        const auto image = images_.find(request.path);
        if (image == images_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(image->second.bytes, image->second.contentType.c_str());
    });
    server_.start();
}

// Setting ended_ under the mutex means a handler can't miss it between checking the flag and going
// to sleep. Handlers in a delay then go on at once instead of sitting it out.
MarketplaceSite::~MarketplaceSite() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    ending_.notify_all();
}

std::string MarketplaceSite::address() const { return server_.baseUrl(); }

// Changes only the host in front of image paths in the result blocks; an empty address goes back
// to the site's own.
void MarketplaceSite::linkThrough(const std::string& address) {
    std::lock_guard lock(mutex_);
    linked_ = address;
}

// Each inner vector is one result page, in order, and a second call for the same keyword replaces
// all its pages.
void MarketplaceSite::setResults(const std::string& keyword, std::vector<std::vector<MarketplaceResult>> pages) {
    std::lock_guard lock(mutex_);
    results_[keyword] = std::move(pages);
}

void MarketplaceSite::setSlowKeyword(const std::string& keyword, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    slowKeywords_[keyword] = delay;
}

void MarketplaceSite::setImage(const std::string& path, std::string bytes, std::string contentType) {
    std::lock_guard lock(mutex_);
    images_[path] = {std::move(bytes), std::move(contentType)};
}

// Sets the number of failures still to come rather than adding to it, so 0 ends them.
void MarketplaceSite::failImage(const std::string& path, int times) {
    std::lock_guard lock(mutex_);
    imageFailures_[path] = times;
}

int MarketplaceSite::imageDownloads(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = imageDownloads_.find(path);
    return found == imageDownloads_.end() ? 0 : found->second;
}

void MarketplaceSite::delayImageDownloads(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    imageDelay_ = delay;
}

int MarketplaceSite::mostDownloadsAtOnce() const {
    std::lock_guard lock(mutex_);
    return mostDownloadsAtOnce_;
}

std::vector<std::string> MarketplaceSite::searchedKeywords() const {
    std::lock_guard lock(mutex_);
    return searched_;
}

std::vector<MarketplaceSite::PageVisit> MarketplaceSite::pageVisits() const {
    std::lock_guard lock(mutex_);
    return visits_;
}

// True once per search, and only when the latest one has been reported. With two searches made, a
// report of 1 gives false, a report of 2 gives true on the first call and false on the next, until
// another search is shown.
bool MarketplaceSite::searchShown() {
    std::lock_guard lock(mutex_);
    if (shownSearch_ != searches_ || shownSearch_ == searchToldOf_) return false;
    searchToldOf_ = shownSearch_;
    return true;
}

// Reads nothing but the request, so it can be called with or without the mutex held.
int MarketplaceSite::browserOf(const httplib::Request& request) const {
    const std::string cookies = request.get_header_value("Cookie");
    const std::string name = std::string(BROWSER_COOKIE) + "=";
    for (std::size_t at = cookies.find(name); at != std::string::npos; at = cookies.find(name, at + 1)) {
        // The name must start the header or follow a separator, so x-session-id=9; session-id=3
        // gives 3. atoi stops at the next semicolon.
        if (at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') {
            return std::atoi(cookies.c_str() + at + name.size());
        }
    }
    return 0;
}

// Page 1 gets no page parameter, so opening that path counts as a new search. For "toy car" and
// page 2 the path is /s?k=toy+car&page=2.
std::string MarketplaceSite::resultPath(const std::string& keyword, int page) {
    std::string path = "/s?k=" + formEncode(keyword);
    if (page > 1) path += "&page=" + std::to_string(page);
    return path;
}

void MarketplaceSite::waitIfSlow(const std::string& keyword) {
    std::unique_lock lock(mutex_);
    const auto slow = slowKeywords_.find(keyword);
    if (slow == slowKeywords_.end()) return;
    // The mutex is released during the wait, so other requests are answered while this keyword is
    // held back.
    ending_.wait_for(lock, slow->second, [this] { return ended_; });
}

std::string MarketplaceSite::homePage() const {
    return std::string(PAGE_HEAD) +
           R"(<main><div class="gw-card-layout"><div class="a-cardui"><h2 class="a-color-base">おすすめ商品</h2>
<span class="a-color-secondary">スポンサー</span><a class="a-link-normal" href="/dp/B0HOME0001">本日のセール</a></div></div></main>
)" + PAGE_FOOT;
}

// Records the keyword on each call, so asking for a further page lists it again, with or without
// results.
std::string MarketplaceSite::resultPage(const std::string& keyword, int page, int search) {
    std::vector<MarketplaceResult> blocks;
    bool hasNext = false;
    {
        std::lock_guard lock(mutex_);
        searched_.push_back(keyword);
        const auto found = results_.find(keyword);
        // Pages count from 1 and the vector from 0. With two pages set, page 1 has a next page,
        // page 2 has none, and page 3 leaves blocks empty.
        if (found != results_.end() && page >= 1 && page <= static_cast<int>(found->second.size())) {
            blocks = found->second[static_cast<std::size_t>(page - 1)];
            hasNext = page < static_cast<int>(found->second.size());
        }
    }
    std::string html = std::string(PAGE_HEAD) + R"(<div class="s-desktop-width-max s-opposite-dir">
<div class="sg-col-inner"><span class="a-color-state a-text-bold">")" +
                       escapeHtml(keyword) + R"("</span> の検索結果</div></div>
<div class="s-main-slot s-result-list s-search-results sg-row">
)";
    // An unknown keyword, a page out of range and a page set without entries all end here, with
    // the notice and no pagination.
    if (blocks.empty()) {
        html += std::string(R"(<div class="s-no-results"><span class="a-size-medium a-color-base">)") +
                MARKETPLACE_NO_RESULTS_TEXT + "。</span><span>キーワードを変えて再度検索してください。</span></div>\n";
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) html += resultBlock(blocks[i], static_cast<int>(i) + 1);
    if (!blocks.empty()) {
        html += R"(<div class="s-pagination-container"><ul class="a-pagination"><li class="a-normal">)" +
                std::to_string(page) + "</li>";
        // The last page keeps the "next" item but without a link, so the item's presence alone
        // doesn't mean that there is another page. Escaping turns the & before page= into &amp;,
        // which the browser undoes.
        html += hasNext ? R"(<li class="a-last"><a href=")" + escapeHtml(resultPath(keyword, page + 1)) +
                              R"(">次へ<span class="a-letter-space"></span>→</a></li>)"
                        : R"(<li class="a-disabled a-last">次へ<span class="a-letter-space"></span>→</li>)";
        html += "</ul></div>\n";
    }
    html += "</div>\n";
    // The report comes from a script, so it is sent only by a client that runs the page, and only
    // once the document has been parsed.
    if (search > 0) {
        html += R"(<script>document.addEventListener("DOMContentLoaded", () => fetch("/shown?search=)" +
                std::to_string(search) + R"("));</script>
)";
    }
    return html + PAGE_FOOT;
}

// index counts from 1 on each page, so the first block is B0TEST1001 on page 1 and on page 2
// alike; data-asin does not identify a result across pages.
std::string MarketplaceSite::resultBlock(const MarketplaceResult& result, int index) const {
    const std::string asin = "B0TEST" + std::to_string(1000 + index);
    std::string html =
        R"(<div data-asin=")" + asin + R"(" data-index=")" + std::to_string(index) +
        R"(" data-component-type="s-search-result" class="sg-col-4-of-24 sg-col-4-of-12 s-result-item s-asin sg-col-4-of-16 sg-col s-widget-spacing-small sg-col-4-of-20">
<div class="sg-col-inner"><div class="s-widget-container s-spacing-small s-widget-container-height-small">
)";
    if (result.sponsored) {
        html +=
            R"(<div class="a-row a-spacing-micro"><span class="a-declarative"><a class="puis-label-popover" href="#"><span class="a-color-secondary">スポンサー</span><span class="aok-inline-block puis-sponsored-label-info-icon"></span></a></span></div>
)";
    }
    // Without an image path the whole container is left out, and with it the image's link; the
    // title may then hold the only link.
    if (!result.imagePath.empty()) {
        html +=
            R"(<div class="s-product-image-container"><span class="rush-component"><a class="a-link-normal s-no-outline" href=")" +
            escapeHtml(result.link) +
            R"("><div class="a-section aok-relative s-image-square-aspect"><img class="s-image" src=")" +
            escapeHtml((linked_.empty() ? address() : linked_) + result.imagePath) + R"(" alt=")" +
            escapeHtml(result.title) + R"(" data-image-index=")" + std::to_string(index) + R"("></div></a></span></div>
)";
    }
    html +=
        R"(<div class="a-section a-spacing-small puis-padding-left-small"><h2 class="a-size-mini a-spacing-none a-color-base">)";
    // A negative titleClass gives a span without a class. Any other value indexes
    // RESULT_TITLE_CLASSES unchecked and must lie within it; linkClass works the same way below.
    const std::string title = result.titleClass >= 0
                                  ? R"(<span class=")" + std::string(RESULT_TITLE_CLASSES[result.titleClass]) +
                                        R"(">)" + escapeHtml(result.title) + "</span>"
                                  : "<span>" + escapeHtml(result.title) + "</span>";
    // With a negative linkClass the title is not linked, though the image above still carries
    // result.link.
    html += result.linkClass >= 0 ? R"(<a class=")" + std::string(RESULT_LINK_CLASSES[result.linkClass]) +
                                        R"(" href=")" + escapeHtml(result.link) + R"(">)" + title + "</a>"
                                  : title;
    // Every block ends with text in a-color-secondary, the class of the sponsored label, so only
    // the label's text tells a sponsored result from the rest by that class.
    html +=
        R"(</h2><div class="a-row a-size-small"><span class="a-color-secondary">こちらからもご購入いただけます</span>
<span class="a-price"><span class="a-offscreen">￥1,980</span></span></div></div>
</div></div></div>
)";
    return html;
}

}  // namespace torineo::test
