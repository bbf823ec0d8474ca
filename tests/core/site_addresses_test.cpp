/*
 * Checks which web addresses the program uses: built-in ones, overridden by defFolder/sites.ini.
 * loadSiteAddresses reads the file relative to the working folder, and siteAddresses then returns
 * the result, so each test enters a fresh temporary folder and loads before it looks. There are
 * two levels of failure: an unknown name or a malformed line throws, while a known name with an
 * unacceptable address is logged and keeps its default.
 */
#include "core/site_addresses.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

TEST(SiteAddresses, RealSitesByDefault) {
    test::TempWorkDir work;
    // The temporary folder has no settings file, which is not an error and gives the defaults.
    loadSiteAddresses();
    EXPECT_EQ(siteAddresses().auction, "https://auctions.yahoo.co.jp");
    EXPECT_EQ(siteAddresses().auctionItem, "https://page.auctions.yahoo.co.jp");
    EXPECT_EQ(siteAddresses().marketplace, "https://www.amazon.co.jp");
    EXPECT_EQ(siteAddresses().driverIndex, "https://googlechromelabs.github.io");
    EXPECT_EQ(siteAddresses().driverDownload, "");
}

TEST(SiteAddresses, SettingsFileOverridesNamedSites) {
    test::TempWorkDir work;
    work.makeSettingsFolder();
    // Covers what the reader must tolerate: a byte-order mark, a comment, a blank line, and spaces
    // around names and values. The trailing slash is dropped, and an empty driver_index replaces
    // its default with an empty address. auction_item is not named, so it keeps its default.
    test::writeFileBytes("defFolder/sites.ini",
                         "\xEF\xBB\xBF# local copies\r\n"
                         "auction = http://127.0.0.1:8080/\r\n"
                         "\r\n"
                         "  marketplace=http://127.0.0.1:9090  \r\n"
                         "driver_download = https://drivers.example.jp/\r\n"
                         "driver_index =\r\n");
    loadSiteAddresses();
    EXPECT_EQ(siteAddresses().auction, "http://127.0.0.1:8080");
    EXPECT_EQ(siteAddresses().auctionItem, "https://page.auctions.yahoo.co.jp");
    EXPECT_EQ(siteAddresses().marketplace, "http://127.0.0.1:9090");
    EXPECT_EQ(siteAddresses().driverDownload, "https://drivers.example.jp");
    EXPECT_EQ(siteAddresses().driverIndex, "");
}

TEST(SiteAddresses, UnknownNameOrMalformedLineIsRefused) {
    test::TempWorkDir work;
    work.makeSettingsFolder();
    // The first line has an unknown name (auctions, not auction); the second lacks the equals
    // sign.
    for (const char* bad : {"auctions = http://x\r\n", "auction http://x\r\n"}) {
        test::writeFileBytes("defFolder/sites.ini", bad);
        EXPECT_THROW(loadSiteAddresses(), Failure) << bad;
    }
}

// An address is taken only if it is http or https plus a host and an optional port. A user name, a
// path, a query or a port above 65535 gets it refused; a lone closing slash is allowed.
TEST(SiteAddresses, OnlyWebSiteRootsAreTaken) {
    struct Case {
        const char* address;
        bool taken;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", true},
        {"https://auctions.example.co.jp/", true},
        {"HTTPS://Shop-1.example.com:443", true},
        {"http://[::1]:9090", true},
        {"file:///etc", false},
        {"ftp://127.0.0.1", false},
        {"javascript:alert(1)", false},
        {"127.0.0.1:8080", false},
        {"https://user@example.com", false},
        {"https://example.com/path", false},
        {"https://example.com?x=1", false},
        {"https://example.com:70000", false},
        {"", false},
    };
    for (const Case& each : cases) {
        // A new folder for each case, so messages logged for an earlier address cannot appear in
        // this one.
        test::TempWorkDir work;
        work.makeSettingsFolder();
        // auction stands on the third line, which the expected message names as 3行目. The valid
        // marketplace line before it shows that one refused address does not discard the others.
        test::writeFileBytes(
            "defFolder/sites.ini",
            std::string("# mine\r\nmarketplace = http://127.0.0.1:1\r\nauction = ") + each.address + "\r\n");
        loadSiteAddresses();
        EXPECT_EQ(siteAddresses().marketplace, "http://127.0.0.1:1") << each.address;
        if (each.taken) {
            EXPECT_NE(siteAddresses().auction, "https://auctions.yahoo.co.jp") << each.address;
            EXPECT_TRUE(test::loggedMessages().empty()) << each.address;
        } else {
            EXPECT_EQ(siteAddresses().auction, "https://auctions.yahoo.co.jp") << each.address;
            // Rebuilds the line as it is logged, without trailing spaces: for the empty address
            // "auction = " becomes "auction =".
            std::string line = std::string("auction = ") + each.address;
            while (line.ends_with(' ')) line.pop_back();
            EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{std::string("./defFolder/sites.ini 3行目: ") +
                                                                       std::string(SITE_ADDRESS_REFUSED) + ": " + line})
                << each.address;
        }
    }
}

}  // namespace
}  // namespace torineo
