#pragma once
// The sample run of the whole-run tests. Two terms: the seller "yamada" with
// four items and the keyword "カメラ" with two. y1 is on the marketplace
// already (a result image is a copy of its picture), y2 and y3 only meet
// unrelated images, y4 is below the lowest price, k2 was listed by an earlier
// run; y2, y3 and k1 make the listing.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sites/auction_site.h"
#include "sites/driver_site.h"
#include "sites/marketplace_site.h"

namespace torineo::test {

inline const std::vector<std::string> SAMPLE_RUN_TERMS{"yamada", "カメラ"};
// "status:auctionID" of the search result rows the sample run ends with.
inline const std::vector<std::string> SAMPLE_RUN_RESULT_ROWS{"7:y1", ":y2", ":y3", "22:", ":k1", "19:k2"};

// A marketplace inventory report of three listings against the sample
// sites: y1 is restocked, k1 stays as it is, "gone" has no auction and is
// deleted.
inline constexpr std::string_view SAMPLE_INVENTORY_REPORT =
    "出品者SKU\tASIN\t価格\t数量\r\n"
    "ANY_y1\tB0Y1\t999\t0\r\n"
    "ANY_k1\tB0K1\t999\t1\r\n"
    "ANY_gone\tB0GONE\t999\t0\r\n";

struct SampleRunSites {
    explicit SampleRunSites(Connections connections = Connections::OnePerRequest);
    // The text of a sites.ini that points the program at the sites.
    std::string sitesIni() const;

    AuctionSite auction;
    MarketplaceSite marketplace;
    // A driver index page whose stable driver is the system's own, so that
    // start-up finds nothing to download.
    DriverSite driver;
};

// A working folder as a user would have it: the shipped settings with empty
// black lists and exclusion words, the system's browser driver, the sites
// pointed at `sites`, and k2 in the auction-ID table.
void prepareSampleRunFolder(const std::filesystem::path& folder, const SampleRunSites& sites);

// What a run leaves for the user.
struct RunOutput {
    std::vector<std::string> results;  // "status:auctionID" of every search result row
    std::string newListing;            // the new-listing file, whole
    std::string priceRule;             // the price-rule file, whole
    std::string auctionIds;            // the auction-ID table file, whole
    bool operator==(const RunOutput&) const = default;
};
RunOutput runOutputIn(const std::filesystem::path& folder);

}  // namespace torineo::test
