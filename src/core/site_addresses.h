#pragma once
// The addresses of the web sites the program talks to. The real sites by
// default; the optional file "./defFolder/sites.ini" overrides any of them,
// one "name = address" per line ("#" starts a comment), so that a test, a
// demo or a user behind a proxy can point the program elsewhere:
//   auction      = https://auctions.yahoo.co.jp
//   auction_item = https://page.auctions.yahoo.co.jp
//   marketplace  = https://www.amazon.co.jp
//   driver_index    = https://googlechromelabs.github.io
//   driver_download =
// Addresses are http or https, host and optional port, without a trailing
// "/". The two driver sites serve the driver index page and the driver
// maker's download page; an empty address means the site is not used.

#include <string>
#include <string_view>
#include <utility>

namespace torineo {

struct SiteAddresses {
    SiteAddresses() = default;
    // The auction and marketplace sites, the driver sites as by default.
    SiteAddresses(std::string auctionSite, std::string auctionItemSite, std::string marketplaceSite)
        : auction(std::move(auctionSite)),
          auctionItem(std::move(auctionItemSite)),
          marketplace(std::move(marketplaceSite)) {}

    std::string auction = "https://auctions.yahoo.co.jp";
    std::string auctionItem = "https://page.auctions.yahoo.co.jp";
    std::string marketplace = "https://www.amazon.co.jp";
    std::string driverIndex = "https://googlechromelabs.github.io";
    std::string driverDownload;  // no maker's download page unless the user names one
};

inline constexpr const char* SITES_FILE_NAME = "sites.ini";
inline constexpr std::string_view SITE_ADDRESS_REFUSED = "http(s)://ホスト[:ポート] ではないため使用しません";

// The addresses in force: read from the working directory's settings folder
// on first use. Throws when the file exists but holds an unknown name or a
// line that is not "name = address". An address that is not a web site's
// root is logged, naming the file and the line, and the built-in one is kept.
const SiteAddresses& siteAddresses();

// Sets the addresses in force (tests); a later loadSiteAddresses() replaces them.
void setSiteAddresses(const SiteAddresses& addresses);

// Reads the addresses again from "./defFolder/sites.ini" (defaults where absent).
void loadSiteAddresses();

// Leaves the addresses to be read again on their next use.
void forgetSiteAddresses();

}  // namespace torineo
