// Real Chromium and its driver against the simulated marketplace. Browser
// starts are few: one session serves the whole search suite.

#include "browser/browser_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "core/failure.h"
#include "core/html.h"
#include "core/process.h"
#include "core/site_addresses.h"
#include "marketplace/marketplace_search.h"
#include "sites/marketplace_site.h"
#include "sites/png_image.h"
#include "support/logged_messages.h"
#include "support/scoped_display.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
namespace fs = std::filesystem;

// Serves twice: as the target of the link that the sessions start, and run directly to learn the
// driver's own version.
const char* SYSTEM_DRIVER = "/usr/bin/chromedriver";

// Every folder the sessions of this program make goes under a temporary
// folder of its own, so that leftovers (folders, and processes that have one
// of them as TMPDIR) can be told apart from everyone else's.
fs::path testTempRoot() {
    // The lambda runs once, on the first call; later calls return the same path. The system's
    // temporary folder has to be read before TMPDIR is replaced below, since temp_directory_path()
    // looks at that variable.
    static const fs::path root = [] {
        fs::path folder = fs::temp_directory_path() / ("torineo-browser-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        ::setenv("TMPDIR", folder.c_str(), 1);
        return folder;
    }();
    return root;
}

class TempRootEnvironment : public ::testing::Environment {
public:
    // Called for its side effect: TMPDIR is set before the first test runs, so each driver and
    // browser started later inherits it.
    void SetUp() override { testTempRoot(); }
    void TearDown() override { fs::remove_all(testTempRoot()); }
};
// The initialiser registers the environment before the tests start. GoogleTest takes ownership, so
// the pointer must not be deleted here.
const auto* const tempRootEnvironment = ::testing::AddGlobalTestEnvironment(new TempRootEnvironment);

// Running processes (not zombies) whose TMPDIR is a session folder of ours.
std::vector<long> ourBrowserProcesses() {
    // Stops before the part of the folder name that differs per session, so one prefix matches all
    // of them.
    const std::string marker = "TMPDIR=" + (testTempRoot() / "torineo-browser-").string();
    std::vector<long> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // In /proc only the folders with purely numeric names are processes; the check also keeps
        // std::stol below from throwing.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // If the file can't be opened, as with processes of other users, the loop below reads
        // nothing and the process is passed over.
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        // Entries in environ end with a NUL byte, not with a newline.
        while (std::getline(environ, variable, '\0')) {
            if (variable.starts_with(marker) && processRunning(std::stol(name))) found.push_back(std::stol(name));
        }
    }
    return found;
}

std::vector<std::string> sessionFolders() {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(testTempRoot())) {
        if (entry.path().filename().string().starts_with("torineo-browser-")) folders.push_back(entry.path().string());
    }
    return folders;
}

// Compares with empty vectors instead of calling empty(), so that a failure prints the process ids
// and folders left behind. Neither check stops the other.
void expectNothingLeft() {
    EXPECT_EQ(ourBrowserProcesses(), std::vector<long>{});
    EXPECT_EQ(sessionFolders(), std::vector<std::string>{});
}

// The paths are relative, so a TempWorkDir must exist first. Call it once per work folder:
// create_symlink throws if the link is already there.
void installSystemDriver() {
    fs::create_directories("driver");
    fs::create_symlink(SYSTEM_DRIVER, "driver/chromedriver");
}

// The body comes without the interpreter line. Owner permissions include execute, without which
// the script could not be started as a browser.
void writeScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    test::writeFileBytes(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// ---- one shared session -------------------------------------------------

class MarketplaceSearch : public ::testing::Test {
protected:
    // The order matters: the driver link goes into the work folder, and the site must be running
    // and its address set before a search is made.
    static void SetUpTestSuite() {
        work_ = new test::TempWorkDir();
        installSystemDriver();
        site_ = new test::MarketplaceSite();
        SiteAddresses addresses;
        addresses.marketplace = site_->address();
        setSiteAddresses(addresses);
        ChromeDriverResult started = getChromeDriver();
        // A fatal assertion only returns from this function, so session_ stays null and SetUp()
        // then fails each test instead of letting it use the pointer.
        ASSERT_FALSE(started.failed);
        // Ownership passes to the static pointer, and TearDownTestSuite() deletes it.
        session_ = started.driver.release();
    }

    static void TearDownTestSuite() {
        // The session has to end before the leftovers are checked, because its own processes and
        // folder would count. The log is checked while the work folder still exists, and covers
        // the whole suite.
        delete session_;
        session_ = nullptr;
        expectNothingLeft();
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
        delete site_;
        delete work_;
    }

    void SetUp() override { ASSERT_NE(session_, nullptr); }

    static test::TempWorkDir* work_;
    static test::MarketplaceSite* site_;
    static WebDriverSession* session_;
};

test::TempWorkDir* MarketplaceSearch::work_ = nullptr;
test::MarketplaceSite* MarketplaceSearch::site_ = nullptr;
WebDriverSession* MarketplaceSearch::session_ = nullptr;

// Gives one title per result block, the first that matches. Blocks without such a title are
// skipped, so a page without results gives an empty list.
std::vector<std::string> titlesOf(const HtmlDocument& page) {
    std::vector<std::string> titles;
    for (const HtmlElement& block : page.every(HtmlQuery("div").classContains("sg-col-4-of"))) {
        if (auto title = block.first(HtmlQuery("span").classEquals(test::RESULT_TITLE_CLASSES[1]))) {
            titles.push_back(title->text());
        }
    }
    return titles;
}

TEST_F(MarketplaceSearch, JapaneseKeywordReachesTheResultPageIntact) {
    // Mixes multibyte characters, spaces, a full-width ampersand, quotes and a percent sign, which
    // a URL can carry only in encoded form.
    const std::string keyword = "ポケモンカード 限定 BOX＆\"未開封\" 100%";
    // At 4 x 3 pixels the largest values are 3 * 60 = 180 and 2 * 80 = 160, so the casts to a byte
    // lose nothing.
    site_->setImage("/images/I/1.png", test::makePng(4, 3, [](int x, int y) {
                        return test::Rgb{static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 80), 0};
                    }));
    site_->setResults(keyword,
                      {{{.title = "ピカチュウ プロモ", .link = "/dp/B0TEST0001", .imagePath = "/images/I/1.png"},
                        {.title = "リザードン", .link = "/dp/B0TEST0002", .imagePath = "/images/I/1.png"}}});

    const AmazonSearchResult result = getAmazonSearch(*session_, keyword);

    ASSERT_FALSE(result.failed);
    ASSERT_TRUE(result.page);
    // The site is shared by the suite, so earlier tests may have added keywords; only the last one
    // belongs to this search.
    EXPECT_EQ(site_->searchedKeywords().back(), keyword);
    // rfind() from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(session_->currentUrl().rfind(site_->address() + "/s?", 0), 0u);
    EXPECT_EQ(titlesOf(*result.page), (std::vector<std::string>{"ピカチュウ プロモ", "リザードン"}));
    EXPECT_EQ(result.page->text().find(test::MARKETPLACE_NO_RESULTS_TEXT), std::string::npos);
}

TEST_F(MarketplaceSearch, KeywordWithoutResultsGivesTheNoResultsPage) {
    const AmazonSearchResult result = getAmazonSearch(*session_, "存在しない商品");
    // An empty result is still a successful search: the page is returned, and only its text says
    // that nothing was found.
    ASSERT_FALSE(result.failed);
    EXPECT_NE(result.page->text().find(test::MARKETPLACE_NO_RESULTS_TEXT), std::string::npos);
    EXPECT_EQ(titlesOf(*result.page), std::vector<std::string>{});
}

TEST_F(MarketplaceSearch, PageSlowerThanTheTimeoutFailsAndTheSessionGoesOn) {
    site_->setSlowKeyword("遅いページ", seconds(20));
    site_->setResults("速いページ", {{{.title = "すぐ出る商品", .link = "/dp/B0TEST0003", .imagePath = ""}}});
    // The site delays this keyword for 20 seconds, so a limit of one second is certain to run out
    // first.
    session_->setPageLoadTimeout(seconds(1));

    const AmazonSearchResult slow = getAmazonSearch(*session_, "遅いページ");
    const AmazonSearchResult next = getAmazonSearch(*session_, "速いページ");
    // Restored before the checks, because the session is shared and a failing ASSERT would leave
    // the test early with the short limit still set.
    session_->setPageLoadTimeout(CHROME_PAGE_LOAD_TIMEOUT);

    EXPECT_TRUE(slow.failed);
    EXPECT_FALSE(slow.page);
    ASSERT_FALSE(next.failed);
    EXPECT_EQ(titlesOf(*next.page), std::vector<std::string>{"すぐ出る商品"});
}

TEST_F(MarketplaceSearch, WorkWhileThePageSettlesSeesTheResultPageWithinThePause) {
    site_->setResults("落ち着く前", {{{.title = "先に見える商品", .link = "/dp/B0TEST0004", .imagePath = ""}}});
    std::vector<std::string> seen;
    // Starts at zero so that the check for a positive remainder fails if the callback never runs.
    std::chrono::steady_clock::duration left{};

    const AmazonSearchResult result = getAmazonSearch(
        *session_, "落ち着く前", [&](const HtmlDocument& page, std::chrono::steady_clock::time_point settled) {
            seen = titlesOf(page);
            // Time left until the page counts as settled. It must be positive, so the work ran
            // before the deadline, and no longer than the full pause.
            left = settled - std::chrono::steady_clock::now();
            return !seen.empty();
        });
    // Work that fails leaves the search to the page read after the pause.
    const AmazonSearchResult despiteFailure = getAmazonSearch(
        *session_, "落ち着く前",
        [](const HtmlDocument&, std::chrono::steady_clock::time_point) -> bool { raiseFailure("the work failed"); });

    EXPECT_EQ(seen, std::vector<std::string>{"先に見える商品"});
    EXPECT_GT(left, std::chrono::steady_clock::duration::zero());
    EXPECT_LE(left, AMAZON_SEARCH_PAUSE);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(titlesOf(*result.page), std::vector<std::string>{"先に見える商品"});
    // An exception from the callback does not make the search fail; the titles still come from the
    // page.
    ASSERT_FALSE(despiteFailure.failed);
    EXPECT_EQ(titlesOf(*despiteFailure.page), std::vector<std::string>{"先に見える商品"});
}

TEST_F(MarketplaceSearch, AbsentKeywordFailsWithoutTouchingTheSite) {
    // Counted beforehand because the site is shared. An unchanged count afterwards shows that no
    // search reached it.
    const std::size_t searches = site_->searchedKeywords().size();
    const AmazonSearchResult result = getAmazonSearch(*session_, std::nullopt);
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.page);
    EXPECT_EQ(site_->searchedKeywords().size(), searches);
}

TEST_F(MarketplaceSearch, DriverErrorsCarryTheirCode) {
    // Loads a known page first, so the lookup does not depend on where an earlier test left the
    // session.
    session_->navigate(site_->address() + "/");
    try {
        session_->findElementById("no-such-element");
        FAIL() << "an element that is not there was found";
    } catch (const WebDriverError& error) {
        // The WebDriver standard pairs this error code with HTTP status 404, and the exception
        // must carry both.
        EXPECT_EQ(error.error(), "no such element");
        EXPECT_EQ(error.httpStatus(), 404);
    }
}

// ---- sessions of their own -----------------------------------------------

class BrowserStart : public ::testing::Test {
protected:
    // Runs after the test body has destroyed its local session but before work_ is destroyed, and
    // also when the test has failed.
    void TearDown() override { expectNothingLeft(); }
    test::TempWorkDir work_;
};

TEST_F(BrowserStart, WithoutDriverFolderFailsAndLogsNothing) {
    const ChromeDriverResult result = getChromeDriver();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.driver, nullptr);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(BrowserStart, BrowserThatCannotStartIsLoggedWithTheVersions) {
    // A std::smatch holds iterators into the searched string, not copies. The answer is static so
    // that the match stays valid after the lambda returns.
    const std::smatch driverVersion = [] {
        static const std::string answer = runCommand(SYSTEM_DRIVER, {"--version"}).output;
        std::smatch found;
        std::regex_search(answer, found, std::regex("^ChromeDriver ([0-9.]+) "));
        return found;
    }();
    ASSERT_FALSE(driverVersion.empty());
    struct Case {
        std::string versionAnswer;
        std::string logged;
    };
    // The first case logs 156.0.8078.149 as 156.0.8078, without the last part, but the driver's
    // version in full. The second has no version to extract and gives the general message.
    const std::vector<Case> cases = {
        {"Chromium 156.0.8078.149 built on Debian GNU/Linux 12 (bookworm)",
         "Chrome Driverエラー - Chrome Version:156.0.8078 - Driver Version:" + driverVersion[1].str()},
        {"Chromium (a build without a version)", "その他のエラー"},
    };
    installSystemDriver();
    // A display name alone must not lead to a visible window: --headless=new is still expected
    // below.
    const test::ScopedDisplay display(":97");  // set, but no X server behind it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionAnswer);
        // Each case must see only its own message. On the first pass there is no file, and
        // fs::remove() then just returns false.
        fs::remove("logFolder/errFile.csv");
        // The portable browser: it answers the version query and records how it was started, then fails.
        writeScript("browser/chrome", "if [ \"$1\" = --version ]; then echo '" + c.versionAnswer +
                                          "'; exit 0; fi\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                                          (work_.path() / "started-with").string() + "\"\nexit 1\n");

        const ChromeDriverResult result = getChromeDriver();

        EXPECT_TRUE(result.failed);
        EXPECT_EQ(result.driver, nullptr);
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{c.logged});
        const std::string arguments = test::readFileBytes("started-with");
        for (const char* expected : {"--no-sandbox\n", "--disable-dev-shm-usage\n", "--headless=new\n",
                                     "--disable-background-networking\n", "--disable-quic\n"}) {
            EXPECT_NE(arguments.find(expected), std::string::npos) << expected;
        }
        EXPECT_NE(arguments.find("--user-data-dir=" + (testTempRoot() / "torineo-browser-").string()),
                  std::string::npos);
    }
}

TEST_F(BrowserStart, CallersArgumentsPrefsAndBinaryReachTheBrowser) {
    installSystemDriver();
    const fs::path browser = work_.path() / "bin" / "other-chrome";
    // The script keeps what follows the first = of --user-data-dir and copies the preferences from
    // that profile before it exits. The quotes keep a path with a space in one piece.
    writeScript(browser,
                "for a in \"$@\"; do echo \"$a\"; case \"$a\" in --user-data-dir=*) d=\"${a#*=}\";; esac; done > \"" +
                    (work_.path() / "started-with").string() + "\"\ncp \"$d/Default/Preferences\" \"" +
                    (work_.path() / "preferences").string() + "\"\nexit 1\n");
    ChromeOptions options;
    // The space in the folder name shows whether the path arrives as a single argument.
    options.arguments = {"--headless", "--user-data-dir=" + (work_.path() / "own profile").string()};
    options.binary = browser;
    options.prefs = {{"profile.default_content_setting_values.notifications", 2}};

    // The script exits without becoming a browser, so the start must throw; the files it wrote are
    // what gets checked.
    EXPECT_THROW(WebDriverSession::start(work_.path() / "driver" / "chromedriver", options), WebDriverError);

    const std::string arguments = test::readFileBytes("started-with");
    // Newlines on both sides make this match the whole argument, not the beginning of a longer
    // one.
    EXPECT_NE(arguments.find("\n--headless\n"), std::string::npos);
    EXPECT_EQ(arguments.find("--headless=new"), std::string::npos);
    EXPECT_NE(arguments.find("\n--user-data-dir=" + (work_.path() / "own profile").string() + "\n"), std::string::npos);
    // The first and last occurrence are the same, so no second profile folder was added beside the
    // caller's.
    EXPECT_EQ(arguments.find("--user-data-dir="), arguments.rfind("--user-data-dir="));
    // The dotted name ends up as nested JSON objects, so only its last part stands beside the
    // value.
    EXPECT_NE(test::readFileBytes("preferences").find("\"notifications\":2"), std::string::npos);
}

TEST_F(BrowserStart, QuitEndsDriverAndBrowserAndLaterCommandsFail) {
    installSystemDriver();
    ChromeDriverResult started = getChromeDriver(false);
    ASSERT_FALSE(started.failed);
    WebDriverSession& session = *started.driver;
    ASSERT_TRUE(session.browserProcessId());
    // These checks on a live session also prove that the search for leftovers can find something;
    // otherwise an empty result after quit() would mean little.
    EXPECT_TRUE(processRunning(*session.browserProcessId()));
    EXPECT_FALSE(ourBrowserProcesses().empty());
    EXPECT_TRUE(fs::is_directory(session.temporaryFolder()));

    session.quit();

    // There is no wait here: processes and folder must be gone by the time quit() returns.
    expectNothingLeft();
    // A search on an ended session reports failure through its result instead of throwing, and a
    // second quit() must do no harm. Neither may log anything.
    EXPECT_TRUE(getAmazonSearch(session, "キーワード").failed);
    session.quit();
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace torineo
