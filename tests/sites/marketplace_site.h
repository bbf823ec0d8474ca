#pragma once
// A simulated marketplace on 127.0.0.1: the home page with the search form,
// keyword result pages reached through that form, the no-results page, slow
// pages and the images the results show. Pages carry exactly the ids and
// classes the program reads, with ordinary page noise around them.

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
    MarketplaceSite();
    ~MarketplaceSite();
    MarketplaceSite(const MarketplaceSite&) = delete;
    MarketplaceSite& operator=(const MarketplaceSite&) = delete;

    // "http://127.0.0.1:PORT", the site's address without a trailing "/".
    std::string address() const;

    // The result pages of a keyword, page 1 first; every page but the last
    // links to the next. A keyword without pages finds nothing.
    void setResults(const std::string& keyword, std::vector<std::vector<MarketplaceResult>> pages);
    // Pages of this keyword answer only after `delay` (or when the site ends).
    void setSlowKeyword(const std::string& keyword, std::chrono::milliseconds delay);
    // Serves `bytes` at `path` (e.g. "/images/I/1.png").
    void setImage(const std::string& path, std::string bytes, std::string contentType = "image/png");

    // The keywords of the result pages asked for, as the addresses carried them, in order.
    std::vector<std::string> searchedKeywords() const;

    // The address of a result page, relative to the site.
    static std::string resultPath(const std::string& keyword, int page);

private:
    struct Image {
        std::string bytes;
        std::string contentType;
    };

    std::string homePage() const;
    std::string resultPage(const std::string& keyword, int page);
    std::string resultBlock(const MarketplaceResult& result, int index) const;
    void waitIfSlow(const std::string& keyword);

    mutable std::mutex mutex_;
    std::condition_variable ending_;
    bool ended_ = false;
    std::map<std::string, std::vector<std::vector<MarketplaceResult>>> results_;
    std::map<std::string, std::chrono::milliseconds> slowKeywords_;
    std::map<std::string, Image> images_;
    std::vector<std::string> searched_;
    LocalServer server_;
};

// The text the marketplace shows when a search finds nothing.
inline constexpr const char* MARKETPLACE_NO_RESULTS_TEXT = "検索に一致する商品はありませんでした";

}  // namespace torineo::test
