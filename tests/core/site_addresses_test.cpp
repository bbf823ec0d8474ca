#include "core/site_addresses.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

TEST(SiteAddresses, RealSitesByDefault) {
    test::TempWorkDir work;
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
    for (const char* bad : {"auctions = http://x\r\n", "auction http://x\r\n"}) {
        test::writeFileBytes("defFolder/sites.ini", bad);
        EXPECT_THROW(loadSiteAddresses(), Failure) << bad;
    }
}

}  // namespace
}  // namespace torineo
