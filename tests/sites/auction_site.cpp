/*
 * Two local servers pass their GET requests to one handler, send, which answers from the sellers,
 * items, files and notices that a test has added. It records the request, applies the access
 * limit, looks for an added file and otherwise lets answer choose a page by path; the HTML is
 * built as UTF-8 and converted last. Tests and server threads share the data under one mutex. The
 * page methods do not lock it themselves but rely on send holding it, so a call from elsewhere
 * needs the lock first. Pages are built per request, so later additions show up in the next
 * answer.
 */
#include "sites/auction_site.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "core/site_addresses.h"
#include "core/text_codec.h"
#include "sites/auction_site_pages.h"

namespace torineo::test {

namespace {

constexpr std::string_view NO_SUCH_ITEM = "該当する商品はありません";
constexpr std::string_view ID_INVALID = "Yahoo! JAPAN IDが無効です";
constexpr std::string_view NO_SUCH_ADDRESS = "指定されたURLのページは存在しません";
constexpr std::string_view NO_SUCH_PAGE = "指定されたページは存在しません";
constexpr std::string_view ITEM_PATH = "/jp/auction/";
constexpr std::string_view SELLER_PATH = "/seller/";
constexpr int DEFAULT_PAGE_SIZE = 20;

// The fallback serves for a missing parameter and for a value that stoll rejects, either as no
// number or as out of range. Trailing text is ignored, so "20abc" reads as 20.
long long numberParameter(const httplib::Request& request, const std::string& name, long long fallback) {
    try {
        return request.has_param(name.c_str()) ? std::stoll(request.get_param_value(name.c_str())) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// Runs of blanks give no empty words: in "a  b" the second search finds a blank at its own start,
// and the empty piece is skipped. Only the ASCII blank separates words; an ideographic space stays
// inside one.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The entries from the offset "b" (counted from 1), "n" of them.
auction_pages::ResultList pageOf(const std::vector<const AuctionItem*>& listed, const httplib::Request& request,
                                 std::string heading) {
    // The total counts everything listed, not just the entries of this page.
    auction_pages::ResultList results{{}, std::move(heading), static_cast<long long>(listed.size())};
    // With 45 listed, b=21 and n=20 give the indexes 20 to 39, and b=41 gives 40 to 44. An offset
    // of 0 or less starts at the first entry, and a size of 0 or less gives an empty page.
    const long long first = std::max(numberParameter(request, "b", 1) - 1, 0LL);
    const long long size = numberParameter(request, "n", DEFAULT_PAGE_SIZE);
    for (long long index = first; index < first + size && index < results.total; ++index) {
        results.items.push_back(listed[static_cast<std::size_t>(index)]);
    }
    return results;
}

}  // namespace

// Routes are registered before either server starts, so no request can meet a server without its
// handler. The handlers keep a pointer to this object, which is why it cannot be copied.
AuctionSite::AuctionSite(Connections connections) {
    site_.setConnections(connections);
    itemHost_.setConnections(connections);
    addRoutes();
    site_.start();
    itemHost_.start();
}

void AuctionSite::addSeller(AuctionSeller seller) {
    const std::lock_guard lock(mutex_);
    // The key is copied before the seller is moved from. Adding the same id again replaces the
    // earlier seller.
    const std::string id = seller.id;
    sellers_.insert_or_assign(id, std::move(seller));
}

void AuctionSite::addItem(AuctionItem item) {
    const std::lock_guard lock(mutex_);
    // Nothing is replaced here: two items with the same auction ID both appear in lists, while the
    // item page shows the one added first.
    items_.push_back(std::move(item));
}

void AuctionSite::addFile(const std::string& path, std::string body, std::string contentType, int status) {
    const std::lock_guard lock(mutex_);
    // The key is compared with the request's path without its query, so one file answers for every
    // query on that path.
    files_.insert_or_assign(path, File{std::move(body), std::move(contentType), status});
}

void AuctionSite::addItemNotice(const std::string& auctionId, std::string notice) {
    const std::lock_guard lock(mutex_);
    itemNotices_.insert_or_assign(auctionId, std::move(notice));
}

void AuctionSite::limitAccessAfter(std::optional<int> answers) {
    const std::lock_guard lock(mutex_);
    // With 2, two more requests are answered and the third gets the limit page; with 0 the very
    // next one does. Both hosts use up the same count.
    answersBeforeLimit_ = answers;
}

void AuctionSite::onRequest(std::function<void(const std::string& target)> observer) {
    const std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void AuctionSite::pointSiteAddressesHere() const {
    // Starting from the current addresses leaves the ones of other sites as they are.
    SiteAddresses addresses = siteAddresses();
    addresses.auction = siteUrl();
    addresses.auctionItem = itemHostUrl();
    setSiteAddresses(addresses);
}

std::string AuctionSite::siteUrl() const { return site_.baseUrl(); }

// An empty string keeps the site's own address for that host.
void AuctionSite::linkThrough(const std::string& site, const std::string& itemHost) {
    const std::lock_guard lock(mutex_);
    linkedSite_ = site;
    linkedItemHost_ = itemHost;
}

// This reads the linked addresses without locking: the page methods call it while send holds the
// mutex, and a std::mutex cannot be locked twice by one thread.
auction_pages::SiteLinks AuctionSite::links() const {
    return {linkedSite_.empty() ? siteUrl() : linkedSite_, linkedItemHost_.empty() ? itemHostUrl() : linkedItemHost_};
}
std::string AuctionSite::itemHostUrl() const { return itemHost_.baseUrl(); }
std::string AuctionSite::itemUrl(const std::string& auctionId) const {
    return itemHostUrl() + std::string(ITEM_PATH) + auctionId;
}
std::string AuctionSite::sellerUrl(const std::string& sellerId) const {
    return siteUrl() + std::string(SELLER_PATH) + sellerId;
}
std::string AuctionSite::ratingUrl(const std::string& sellerId) const {
    return siteUrl() + "/jp/show/rating?userID=" + sellerId;
}

std::vector<std::string> AuctionSite::requests() const {
    // The caller gets a copy, so it can look through the list while further requests arrive.
    const std::lock_guard lock(mutex_);
    return requests_;
}

void AuctionSite::addRoutes() {
    // The pattern matches any path, so unknown addresses reach the site's own not-found pages
    // rather than the server library's default answer.
    site_.routes().Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { send(request, response, false); });
    itemHost_.routes().Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { send(request, response, true); });
}

void AuctionSite::send(const httplib::Request& request, httplib::Response& response, bool onItemHost) {
    std::function<void(const std::string&)> observer;
    {
        const std::lock_guard lock(mutex_);
        // The copy keeps the function alive for this call even if a test sets another one
        // meanwhile.
        observer = observer_;
    }
    // Outside the lock, so that the observer may ask the site what it holds.
    if (observer) observer(request.target);
    // The lock is held until the answer is complete, because the page methods work with pointers
    // into items_ and sellers_.
    const std::lock_guard lock(mutex_);
    // Recording comes before the limit check, so refused requests are listed too. It comes after
    // the observer, which therefore does not yet find the current request in requests().
    requests_.push_back(request.target);
    if (answersBeforeLimit_ && *answersBeforeLimit_ <= 0) {
        response.status = 503;
        response.set_content(auction_pages::accessLimitPage(), "text/html; charset=UTF-8");
        return;
    }
    if (answersBeforeLimit_) --*answersBeforeLimit_;
    // Added files win over the built-in pages, but only on the site host. Their bytes go out
    // unconverted, so the content type given with the file must fit them.
    if (const auto file = files_.find(request.path); !onItemHost && file != files_.end()) {
        response.status = file->second.status;
        response.set_content(file->second.body, file->second.contentType.c_str());
        return;
    }
    const Answer page = answer(request, onItemHost);
    response.status = page.status;
    if (page.encoding == PageEncoding::Utf8) {
        response.set_content(page.html, "text/html; charset=UTF-8");
        return;
    }
    const std::optional<std::string> bytes = encodeCp932(page.html);
    // Throwing lets an unsuitable test text surface as an error instead of reaching the program
    // with characters replaced.
    if (!bytes) throw std::runtime_error("a Shift_JIS page holds a character outside code page 932");
    response.set_content(*bytes, "text/html; charset=Shift_JIS");
}

AuctionSite::Answer AuctionSite::answer(const httplib::Request& request, bool onItemHost) const {
    const std::string& path = request.path;
    if (onItemHost) {
        if (path.starts_with(ITEM_PATH)) return itemPage(path.substr(ITEM_PATH.size()));
        return {404, auction_pages::noticePage(NO_SUCH_PAGE), PageEncoding::Utf8};
    }
    if (path.starts_with(SELLER_PATH)) return sellerList(path.substr(SELLER_PATH.size()), request);
    if (path == "/search/search") return keywordSearch(request);
    if (path == "/jp/show/rating") return ratingPage(request);
    return {404, auction_pages::noticePage(NO_SUCH_ADDRESS), PageEncoding::Utf8};
}

// A seller must have been added to have a list; items that merely name the id do not create one,
// and the answer is then 404. A known seller without open items gets status 200 and the page
// saying that nothing matched.
AuctionSite::Answer AuctionSite::sellerList(const std::string& sellerId, const httplib::Request& request) const {
    const auto seller = sellers_.find(sellerId);
    if (seller == sellers_.end()) return {404, auction_pages::noticePage(NO_SUCH_ADDRESS), PageEncoding::Utf8};
    std::vector<const AuctionItem*> listed;
    for (const AuctionItem& item : items_) {
        if (!item.ended && item.sellerId == sellerId) listed.push_back(&item);
    }
    const auction_pages::ResultList results = pageOf(listed, request, sellerId);
    return {200, auction_pages::resultsPage(results, &seller->second, seller->second.encoding, links()),
            seller->second.encoding};
}

AuctionSite::Answer AuctionSite::keywordSearch(const httplib::Request& request) const {
    const std::vector<std::string> words = wordsOf(request.get_param_value("p"));
    if (words.empty()) return {404, auction_pages::noticePage(NO_SUCH_ADDRESS), PageEncoding::Utf8};
    std::vector<const AuctionItem*> listed;
    for (const AuctionItem& item : items_) {
        // Every word must occur somewhere in the title, in any order. The comparison is by bytes,
        // so case and character width matter.
        const bool matches = std::all_of(words.begin(), words.end(), [&](const std::string& word) {
            return item.title.find(word) != std::string::npos;
        });
        if (!item.ended && matches) listed.push_back(&item);
    }
    const auction_pages::ResultList results = pageOf(listed, request, request.get_param_value("p"));
    return {200, auction_pages::resultsPage(results, nullptr, PageEncoding::Utf8, links()), PageEncoding::Utf8};
}

AuctionSite::Answer AuctionSite::itemPage(const std::string& auctionId) const {
    // One optional lower-case letter and then digits: "x100" and "100" pass, while "X100", "xy1"
    // and an empty ID do not.
    static const std::regex wellFormed("[a-z]?[0-9]+");
    if (!std::regex_match(auctionId, wellFormed)) {
        return {404, auction_pages::noticePage(NO_SUCH_PAGE), PageEncoding::Utf8};
    }
    // A notice is looked up before the items, so it hides an item with the same ID and also works
    // where no item was added.
    if (const auto notice = itemNotices_.find(auctionId); notice != itemNotices_.end()) {
        return {200, auction_pages::noticePage(notice->second), PageEncoding::Utf8};
    }
    const auto item = std::find_if(items_.begin(), items_.end(),
                                   [&](const AuctionItem& candidate) { return candidate.auctionId == auctionId; });
    if (item == items_.end()) return {404, auction_pages::noticePage(NO_SUCH_ITEM), PageEncoding::Utf8};
    const auto seller = sellers_.find(item->sellerId);
    // An item may name a seller that was never added. The page then shows the bare id as the name
    // and links to that seller's address.
    const AuctionSeller unknownSeller{.id = item->sellerId};
    return {200, auction_pages::itemPage(*item, seller == sellers_.end() ? unknownSeller : seller->second, links()),
            item->encoding};
}

AuctionSite::Answer AuctionSite::ratingPage(const httplib::Request& request) const {
    const auto seller = sellers_.find(request.get_param_value("userID"));
    // An unknown user gets status 200, so only the text tells this page from a real rating page.
    if (seller == sellers_.end()) return {200, auction_pages::noticePage(ID_INVALID), PageEncoding::Utf8};
    return {200, auction_pages::ratingPage(seller->second), seller->second.encoding};
}

// The limits are set against the defaults in the header: price 1000 against 100, rating total 1520
// against 10 and good share 99.8 against 95.0. Changing either side means checking the other.
void useOptionsPassingTheDefaultItem(option_Ty& options) {
    options.daysToShip = {2, 4, 8};
    comdef_Ty& conditions = options.comdef;
    conditions.yahooMinPrice = 100;
    conditions.yahooRatingSum = 10;
    conditions.yahooRatingGood = 95.0;
    conditions.yahooBoundary = 50.0;
    conditions.yahooBidFilter = "すべて";
    conditions.yahooPromptFilter = "すべて";
    conditions.yahooRemainingTime = 5;
}

}  // namespace torineo::test
