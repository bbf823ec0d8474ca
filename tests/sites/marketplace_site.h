#pragma once
// A simulated marketplace on 127.0.0.1: the home page with the search form,
// keyword result pages reached through that form (several pages linked by
// "next" links, sponsored blocks, blocks without image), the no-results page,
// slow pages and the images the results show. Pages carry exactly the ids and
// classes the program reads, with ordinary page noise around them.
//
// The home page hands every new browser a cookie with a number of its own, so
// that a test can tell which browser session asked for a result page.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_server.h"

namespace torineo::test {

// Class texts of result links and titles, in the order the program prefers them.
inline constexpr const char* RESULT_LINK_CLASSES[] = {
    "a-size-base a-link-normal a-text-normal", "a-link-normal s-no-outline",
    "a-link-normal s-underline-text s-underline-link-text a-text-normal"};
inline constexpr const char* RESULT_TITLE_CLASSES[] = {"a-size-medium a-color-base a-text-normal",
                                                       "a-size-base-plus a-color-base a-text-normal",
                                                       "a-size-base a-color-base a-text-normal"};

struct MarketplaceResult {
    std::string title;
    std::string link;       // relative to the site, e.g. "/dp/B000000001"
    std::string imagePath;  // an image the site serves (setImage); empty: a block without image
    bool sponsored = false;
    int linkClass = 2;   // index into RESULT_LINK_CLASSES; -1: no such link
    int titleClass = 1;  // index into RESULT_TITLE_CLASSES; -1: no such title
};

class MarketplaceSite {
public:
    // Serving at once on a free port.
    explicit MarketplaceSite(Connections connections = Connections::OnePerRequest);
    ~MarketplaceSite();
    MarketplaceSite(const MarketplaceSite&) = delete;
    MarketplaceSite& operator=(const MarketplaceSite&) = delete;

    // "http://127.0.0.1:PORT", the site's address without a trailing "/".
    std::string address() const;
    // Result images are shown from this address in place of the site's own (a proxy in front of it).
    void linkThrough(const std::string& address);

    // The result pages of a keyword, page 1 first; every page but the last
    // links to the next. A keyword without pages finds nothing.
    void setResults(const std::string& keyword, std::vector<std::vector<MarketplaceResult>> pages);
    // Pages of this keyword answer only after `delay` (or when the site ends).
    void setSlowKeyword(const std::string& keyword, std::chrono::milliseconds delay);
    // Serves `bytes` at `path` (e.g. "/images/I/1.png").
    void setImage(const std::string& path, std::string bytes, std::string contentType = "image/png");
    // Image requests from a client that is none of the site's browsers (it
    // carries no cookie of the home page) are the program's own downloads;
    // browsers fetch the images of the pages they show as well.
    // The next `times` downloads of the image at `path` get "503 Service Unavailable".
    void failImage(const std::string& path, int times);
    // Downloads asked for an image path, served or not.
    int imageDownloads(const std::string& path) const;
    // Every download is answered only after `delay` (or when the site ends).
    void delayImageDownloads(std::chrono::milliseconds delay);
    // The most downloads that were being answered at the same moment.
    int mostDownloadsAtOnce() const;

    // The keywords of the result pages asked for, as the addresses carried them, in order.
    std::vector<std::string> searchedKeywords() const;
    // For each result page asked for, in order: the number of the browser that
    // asked (browsers are numbered from 1 by their first visit to the home
    // page; 0 for one that never came by it) and the page number.
    struct PageVisit {
        int browser = 0;
        int page = 0;
        bool operator==(const PageVisit&) const = default;
    };
    std::vector<PageVisit> pageVisits() const;
    // Whether a browser has shown the result page of the latest search made
    // through the form (page 1, its document parsed whole) and no call said
    // so of that search before: what the program's pause after a search
    // waits for.
    bool searchShown();

    // The address of a result page, relative to the site.
    static std::string resultPath(const std::string& keyword, int page);

private:
    struct Image {
        std::string bytes;
        std::string contentType;
    };

    int browserOf(const httplib::Request& request) const;
    std::string homePage() const;
    // `search`: the number of a search through the form, which the page reports once shown; 0 for none.
    std::string resultPage(const std::string& keyword, int page, int search);
    std::string resultBlock(const MarketplaceResult& result, int index) const;
    void waitIfSlow(const std::string& keyword);

    mutable std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::map<std::string, std::vector<std::vector<MarketplaceResult>>> results_;
    std::map<std::string, std::chrono::milliseconds> slowKeywords_;
    std::map<std::string, Image> images_;
    std::map<std::string, int> imageFailures_;
    std::map<std::string, int> imageDownloads_;
    std::chrono::milliseconds imageDelay_{0};
    std::string linked_;
    int downloadsNow_ = 0;
    int mostDownloadsAtOnce_ = 0;
    std::vector<std::string> searched_;
    std::vector<PageVisit> visits_;
    int browsers_ = 0;
    int searches_ = 0;      // made through the form
    int shownSearch_ = 0;   // the latest whose page reported it was shown
    int searchToldOf_ = 0;  // the latest searchShown() said yes for
    LocalServer server_;
};

// The text the marketplace shows when a search finds nothing.
inline constexpr const char* MARKETPLACE_NO_RESULTS_TEXT = "検索に一致する商品はありませんでした";

}  // namespace torineo::test
