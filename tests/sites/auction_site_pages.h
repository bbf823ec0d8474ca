#pragma once
// The markup of the simulated auction site's pages (UTF-8 text; the site
// encodes it for the wire).

#include <string>
#include <string_view>
#include <vector>

#include "sites/auction_site.h"

namespace torineo::test::auction_pages {

struct SiteLinks {
    std::string site;      // the site host
    std::string itemHost;  // the item-page host

    std::string item(const std::string& auctionId) const;
    std::string seller(const std::string& sellerId) const;
    std::string rating(const std::string& sellerId) const;
};

struct ResultList {
    std::vector<const AuctionItem*> items;  // the entries of this page
    std::string heading;                    // the keyword or the seller's name
    long long total = 0;                    // matches over all pages
};

// A seller's list (with the seller's block) or a keyword search's result page;
// without entries it says that nothing matched.
std::string resultsPage(const ResultList& results, const AuctionSeller* seller, PageEncoding encoding,
                        const SiteLinks& links);

std::string itemPage(const AuctionItem& item, const AuctionSeller& seller, const SiteLinks& links);

std::string ratingPage(const AuctionSeller& seller);

// A page of the site's layout whose body is one notice.
std::string noticePage(std::string_view notice);

std::string accessLimitPage();

}  // namespace torineo::test::auction_pages
