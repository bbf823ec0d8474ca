// Which addresses the driver pages and archives may come from, and how the
// maker's links name their version folders.
#include "browserdriver/driver_download.h"

#include <gtest/gtest.h>

#include "browserdriver/driver_pages.h"
#include "core/failure.h"

namespace torineo {
namespace {

TEST(DriverAddresses, HttpsEverywherePlainHttpOnlyFromThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"https://googlechromelabs.github.io/chrome-for-testing/", true},
          Case{"HTTPS://storage.example/a.zip", true}, Case{"http://127.0.0.1:8080/a.zip", true},
          Case{"http://localhost/a.zip", true}, Case{"http://[::1]:9/a.zip", true},
          Case{"http://storage.example/a.zip", false}, Case{"http://127.0.0.1.evil.example/a.zip", false},
          Case{"http://user@127.0.0.1.evil.example/a.zip", false}, Case{"http://evil.example@127.0.0.1/a.zip", true},
          Case{"ftp://127.0.0.1/a.zip", false}, Case{"file:///usr/bin/chromedriver", false},
          Case{"/files/a.zip", false}}) {
        if (c.allowed) {
            EXPECT_NO_THROW(checkDriverAddress(c.url)) << c.url;
        } else {
            EXPECT_THROW(checkDriverAddress(c.url), Failure) << c.url;
        }
    }
}

// A link is resolved against the page that holds it. "//cdn.example/x.zip" borrows just the
// scheme, "/files/..." keeps scheme and host, and "files/V120/c.zip" takes the place of the page's
// last path segment. The page's "?lang=ja" must not reach the result.
TEST(DriverAddresses, LinksOfAPageBecomeWholeAddresses) {
    const std::string page = "https://drivers.example.jp/ChromeDriverV115orNewer.html?lang=ja";
    struct Case {
        const char* link;
        const char* address;
    };
    for (const Case& c : {Case{"https://cdn.example/a/V120/chromedriver_win32.zip",
                               "https://cdn.example/a/V120/chromedriver_win32.zip"},
                          Case{"//cdn.example/x.zip", "https://cdn.example/x.zip"},
                          Case{"/files/x/V120/chromedriver_win32.zip",
                               "https://drivers.example.jp/files/x/V120/chromedriver_win32.zip"},
                          Case{"files/V120/c.zip", "https://drivers.example.jp/files/V120/c.zip"}}) {
        EXPECT_EQ(absoluteLink(c.link, page), c.address) << c.link;
    }
}

// Cut at each "/", the first address gives "https:", "", "host", "files", "driver", "V120", so the
// sixth field is the folder. With one folder fewer the sixth field is the file name, which gives
// no version.
TEST(DriverAddresses, TheSixthFieldOfALinkIsItsVersionFolderWhenItIsOne) {
    struct Case {
        const char* address;
        std::optional<std::string> folder;
    };
    for (const Case& c : {Case{"https://host/files/driver/V120/chromedriver_win32.zip", "V120"},
                          Case{"https://host/files/driver/V120", "V120"},
                          Case{"https://host/files/V120/chromedriver_win32.zip", std::nullopt},
                          Case{"https://host/files/driver/../chromedriver_win32.zip", std::nullopt},
                          Case{"https://host/files/driver/V/chromedriver_win32.zip", std::nullopt},
                          Case{"https://host/files/driver/V12a/chromedriver_win32.zip", std::nullopt}}) {
        EXPECT_EQ(versionFolderOfLink(c.address), c.folder) << c.address;
    }
}

}  // namespace
}  // namespace torineo
