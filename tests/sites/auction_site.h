#pragma once
// A simulated auction site on 127.0.0.1: seller lists, keyword searches,
// item pages, seller pages and rating pages, each not-found page and the
// access-limit page, built around the elements, classes and texts that the
// program reads, with the noise of a real page around them.
//
// Two servers stand for the two hosts: the site host (seller lists, keyword
// searches, seller and rating pages, extra files) and the item-page host.
//
//   AuctionSite site;
//   site.addSeller({.id = "yamada", .shownName = "山田 太郎"});
//   site.addItem({.auctionId = "x100", .sellerId = "yamada", .title = "ノートパソコン"});
//   site.pointSiteAddressesHere();
//
// Every member has an initializer so that tests can name only what matters.
// Pages are UTF-8 unless an item or seller asks for Shift_JIS. Shift_JIS pages
// are written with code page 932 bytes and read back as Shift_JIS, so keep
// their texts to JIS X 0208: a "～" (U+FF5E) comes back as "〜" (U+301C).

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/option_record.h"
#include "support/local_server.h"

namespace torineo::test {

namespace auction_pages {
struct SiteLinks;
}

enum class PageEncoding { Utf8, ShiftJis };

// Parts of a seller's pages that a test can leave out.
enum class SellerPart {
    ProfileBlock,   // the "Seller" block of the seller page
    Message,        // the profile text inside it
    RatingLinkItem  // the second entry of its link list, which leads to the ratings
};

struct AuctionSeller {
    std::string id{};         // in the seller's addresses
    std::string shownName{};  // on item pages, followed by "さん"; the id when empty
    std::string profile = "ご覧いただきありがとうございます。\n迅速・丁寧な発送を心がけております。";
    std::string ratingTotal = "1520";                // text of the rating page's first "RateAll"
    std::optional<std::string> goodShare = "99.8%";  // its second; absent: the page shows only one
    std::set<SellerPart> omitted{};
    PageEncoding encoding = PageEncoding::Utf8;
};

// Parts of an item's list entry and item page that a test can leave out.
enum class ItemPart {
    Bonus,          // the list entry's element carrying the auction ID
    SellerName,     // the item page's seller-name element
    SellerLink,     // the link inside it
    SellerAddress,  // the link's href
    Details,        // the "itemInfo" block
    MainBlock,      // the block holding title, seller, prices and details
    OtherInfo       // the list entry's block of bid count and time left
};

struct AuctionItem {
    std::string auctionId{};  // "x" and digits; the item page answers under it
    std::string sellerId{};
    std::string title = "中古 ノートパソコン 動作確認済み";
    std::optional<long long> currentPrice = 1000;  // 現在
    std::optional<long long> buyNowPrice{};        // 即決
    // Shown in the list entry in place of the current amount (e.g. "-").
    std::optional<std::string> listedCurrentPrice{};
    long long tax = 0;  // shown beside each price on the item page
    // The item page's tax notes in place of "（税 <tax> 円）", one per price shown.
    std::vector<std::string> taxNotes{};
    std::string buyNowLabel = "即決";  // "価格" on a fixed-price item
    std::string postage = "+送料800円";
    std::optional<long long> bids = 0;  // absent: shown as "-"
    std::string timeLeft = "3日";
    std::vector<std::string> pictures{};  // addresses in the picture strip; empty: no strip
    std::optional<std::string> description = "動作確認済みです。\n目立った傷はありません。";
    // Rows of the details block, in page order.
    std::vector<std::pair<std::string, std::string>> details = {
        {"商品の状態", "目立った傷や汚れなし"}, {"発送までの日数", "1～2日で発送"}, {"発送元の地域", "東京都"}};
    bool ended = false;  // the item page says so; lists leave the item out
    std::set<ItemPart> omitted{};
    PageEncoding encoding = PageEncoding::Utf8;
};

class AuctionSite {
public:
    explicit AuctionSite(Connections connections = Connections::OnePerRequest);
    AuctionSite(const AuctionSite&) = delete;
    AuctionSite& operator=(const AuctionSite&) = delete;

    void addSeller(AuctionSeller seller);
    // Items are listed in the order they were added.
    void addItem(AuctionItem item);
    // Any other answer on the site host: a page, an image, a broken body.
    void addFile(const std::string& path, std::string body, std::string contentType = "text/html; charset=UTF-8",
                 int status = 200);
    // The item page of `auctionId` answers with the site's notice page `notice`.
    void addItemNotice(const std::string& auctionId, std::string notice);
    // After this many more answers, every request gets the access-limit page; absent lifts the limit.
    void limitAccessAfter(std::optional<int> answers);

    // Called with "path?query" of every request on either host before it is
    // answered, on the server's thread, while the program waits for the answer.
    void onRequest(std::function<void(const std::string& target)> observer);

    // Points the auction and item-page addresses of the program at this site.
    void pointSiteAddressesHere() const;

    // Links in the pages lead to these addresses in place of the site's own
    // (a proxy in front of the site).
    void linkThrough(const std::string& site, const std::string& itemHost);

    std::string siteUrl() const;      // scheme, host and port of the site host
    std::string itemHostUrl() const;  // the same for the item-page host
    std::string itemUrl(const std::string& auctionId) const;
    std::string sellerUrl(const std::string& sellerId) const;
    std::string ratingUrl(const std::string& sellerId) const;

    // Every request received on either host, as "path?query" in arrival order.
    std::vector<std::string> requests() const;

private:
    struct File {
        std::string body;
        std::string contentType;
        int status;
    };
    struct Answer {
        int status;
        std::string html;
        PageEncoding encoding;
    };

    void addRoutes();
    Answer answer(const httplib::Request& request, bool onItemHost) const;
    Answer sellerList(const std::string& sellerId, const httplib::Request& request) const;
    Answer keywordSearch(const httplib::Request& request) const;
    Answer itemPage(const std::string& auctionId) const;
    Answer ratingPage(const httplib::Request& request) const;
    void send(const httplib::Request& request, httplib::Response& response, bool onItemHost);

    auction_pages::SiteLinks links() const;
    mutable std::mutex mutex_;
    std::map<std::string, AuctionSeller> sellers_;
    std::vector<AuctionItem> items_;
    std::map<std::string, File> files_;
    std::map<std::string, std::string> itemNotices_;
    std::optional<int> answersBeforeLimit_;
    std::vector<std::string> requests_;
    std::string linkedSite_;
    std::string linkedItemHost_;
    std::function<void(const std::string&)> observer_;
    LocalServer site_;
    LocalServer itemHost_;
};

// Days to ship and filter options under which the site's default item passes
// every test of the collection.
void useOptionsPassingTheDefaultItem(option_Ty& options);

}  // namespace torineo::test
