// The marketplace stage over real Chromium and its driver against the
// simulated marketplace, with item images from the simulated auction site.
// Every stage call starts its own browser, so each test keeps its items few.

#include "marketplace/matching.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "browser/pause.h"
#include "core/error_log.h"
#include "core/site_addresses.h"
#include "marketplace/image_match.h"
#include "searchrun/term_stages.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "sites/marketplace_site.h"
#include "sites/png_image.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::drawn;
using test::makeJpeg;
using test::makePng;
using test::productScene;
using PageVisit = test::MarketplaceSite::PageVisit;

const char* SYSTEM_DRIVER = "/usr/bin/chromedriver";
constexpr double THRESHOLD = 80.0;

// Children of this process that still run: after the stage, no driver may be left.
std::vector<long> runningChildren() {
    // Reads the process list under /proc and keeps the processes whose parent is this test.
    // Zombies are left out: they have ended and merely wait to be collected.
    std::vector<long> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders are named by digits alone; other entries of /proc are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process can end between the listing and this read. The stream then fails, the
        // condition below is false and the entry is passed over.
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state;
        long parent = 0;
        // "pid (command) state ppid": commands here hold no blanks.
        if (stat >> pid >> command >> state >> parent && parent == ::getpid() && state != "Z") {
            children.push_back(std::stol(name));
        }
    }
    return children;
}

// Gives the lines of a CRLF file after its header. A file that does not exist gives no rows, so a
// test can expect 0 without checking for the file first. Text after the last CRLF is not counted:
// "a", "b" and an unfinished "c" with one header line give just "b".
std::vector<std::string> dataRows(const fs::path& path, std::size_t headerLines) {
    std::vector<std::string> rows;
    if (!fs::exists(path)) return rows;
    const std::string bytes = test::readFileBytes(path);
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        rows.push_back(bytes.substr(start, end - start));
    }
    // The smaller of the two counts is used so that a file shorter than its header gives no rows
    // instead of erasing past the end.
    rows.erase(rows.begin(), rows.begin() + static_cast<long>(std::min(headerLines, rows.size())));
    return rows;
}

const fs::path RESULT_FILE = fs::u8path("resultsFolder/検索結果.csv");
// The digits in the name repeat the start time that runStage puts into the execution info, without
// its separators. The two have to be changed together, or the listing will seem to be missing.
const fs::path LISTING_FILE = fs::u8path("resultsFolder/Amazon新規_20260105090307.txt");
const fs::path MARKETPLACE_TEMP_FILE = fs::u8path("tempFolder/Amazon中間.csv");

// Sets up one term of a run with both simulated sites. A test adds items and result pages, calls
// runStage, and then looks at the items, the written files, the shown messages and what the sites
// were asked for.
class MatchingStage : public ::testing::Test {
protected:
    MatchingStage() {
        work_.makeSettingsFolder();
        fs::create_directories("driver");
        // The stage takes the driver from the driver folder of the work directory, so each test
        // gets a link there to the installed one. Removing that folder is enough to make the
        // browser fail to start.
        fs::create_symlink(SYSTEM_DRIVER, "driver/chromedriver");
        SiteAddresses addresses;
        addresses.marketplace = marketplace_.address();
        // The addresses are set for the whole process, so they must point at the simulated
        // marketplace before any test calls the stage.
        setSiteAddresses(addresses);

        // At most two result pages are searched per item, and finished items are written in
        // batches of two. Several expected row counts and page visits below depend on these
        // numbers.
        session.stcOption.comdef.amazonPageNum = 2;
        session.stcOption.comdef.picRate = THRESHOLD;
        session.stcOption.amazonTempFileNum = 2;
        // Each download gets two tries without a wait, so an image that cannot be had shows up as
        // two requests for every item that uses it.
        session.stcOption.networkErrRetryCount = 2;
        session.stcOption.networkErrRetryTime = 0;
        session.stcOption.yahooComment = {"新品", "未使用に近い", "良い", "やや傷", "傷", "難あり"};
        // The pause after a search is the time the browser takes to show the
        // results: it ends once the site has seen the page shown.
        endPausesWhen([this] { return marketplace_.searchShown(); });
    }
    // The condition refers to this fixture's marketplace. It is cleared here, before the members
    // are destroyed, so that no later pause asks a site that is gone.
    ~MatchingStage() override { endPausesWhen({}); }

    // A candidate as the collection leaves it, its main image on the auction site.
    searchResult_Ty& addItem(const std::string& auctionId, const std::optional<std::string>& keyword,
                             const std::string& photo) {
        auction_.addFile("/image/" + auctionId + ".jpg", photo, "image/jpeg");
        return addItemWithImage(auctionId, keyword, auction_.siteUrl() + "/image/" + auctionId + ".jpg");
    }

    searchResult_Ty& addItemWithImage(const std::string& auctionId, const std::optional<std::string>& keyword,
                                      const std::string& imageUrl) {
        // The values are those of an item that can still be listed: no status is set, so the stage
        // has to search for it.
        searchResult_Ty item;
        item.yahooName = "商品 " + auctionId;
        item.yahooUrl = auction_.itemUrl(auctionId);
        item.yahooPicUrl = imageUrl;
        item.yahooCurPrice = 1000;
        item.yahooPrice = 1000;
        item.yahooAuctionId = auctionId;
        item.yahooCondition = 2;
        item.yahooDaysToShip = 2;
        item.amazonKeyword = keyword;
        // The collection has already entered the ID. Tests can therefore check which IDs the stage
        // leaves in the table once the dropped items are finished.
        session.stcAuctionIdTable.add(auctionId);
        run_.stcSearchResult.push_back(item);
        return run_.stcSearchResult.back();
    }

    // An item the collection dropped already.
    void addDroppedItem(const std::string& auctionId, int status) {
        // The item still gets a photo and a keyword of its own, so a search made for it by mistake
        // would show among the site's searched keywords.
        searchResult_Ty& item = addItem(auctionId, "落とした " + auctionId, itemPhoto_);
        item.status = status;
        item.remark = outputErrorMsg(status);
    }

    // A marketplace image, served as it is.
    std::string image(const std::string& name, const std::string& bytes, const std::string& type = "image/jpeg") {
        // Returns the path alone, as result pages are set up with paths; imageUrl puts the site's
        // address in front where a full address is compared.
        marketplace_.setImage("/images/I/" + name, bytes, type);
        return "/images/I/" + name;
    }
    std::string imageUrl(const std::string& path) const { return marketplace_.address() + path; }

    AmazonInfoResult runStage() {
        // The count is taken from the list as it stands, so all items must be added before
        // runStage is called.
        const long long items = static_cast<long long>(run_.stcSearchResult.size());
        run_.stcExecInfo = {
            execInfo_Ty{"term", 1, 1, "2026/01/05 09:03:07", std::nullopt, 1, items, items, 0, 0, 0, 0, 0, 0, 0}};
        AmazonInfoResult result;
        {
            // The run's part: the sessions' end is waited for before anything is looked at.
            EndingSessions ending;
            result = matchTerm({run_, 0}, session, ending);
        }
        // These checks come after the inner block, whose end waits for the sessions. Done earlier,
        // they could still see a driver that is just closing. They run for every test here, so
        // cancelled and failed stages must clean up too.
        EXPECT_EQ(runningChildren(), std::vector<long>{});
        EXPECT_FALSE(fs::exists("picFolder"));
        return result;
    }

    // The rate of a result image against the item image, as the stage works it out.
    double rateAgainstItem(const std::string& resultBytes) const {
        // Follows the same steps as the stage, so the result can be compared for exact equality
        // with a stored rate. An image that does not decode makes value() throw.
        const ColourImage item = ColourImage::decode(itemPhoto_).value();
        const GreyImage pattern(item, workingSize(item.size()));
        return matchRate(GreyImage(ColourImage::decode(resultBytes).value(), pattern.size()), pattern);
    }

    std::vector<std::string> quickMessages() const {
        std::vector<std::string> texts;
        for (const auto& shown : ui_.ui.shownOf("quick")) texts.push_back(shown.text);
        return texts;
    }

    test::TempWorkDir work_;
    test::ScopedScriptedUi ui_;
    SearchRunLists run_;
    Session session;
    test::AuctionSite auction_;
    test::MarketplaceSite marketplace_;
    // itemPhoto_ is drawn from this scene and members are built in the order of their declaration,
    // so the scene has to stay above the photo.
    const test::Scene itemScene_ = productScene(11);
    const std::string itemPhoto_ = makeJpeg(640, 480, drawn(itemScene_, 640, 480), 85);
};

TEST_F(MatchingStage, ItemsAreListedOrDroppedByTheirBestResultWithSessionsRenewedEveryThreeItems) {
    // A low number of items per session makes the eight items below need three sessions, with the
    // changes falling after items 2 and 5, counted from 0.
    session.stcOption.amazonDriverCount = 3;
    // 0: dropped by the collection: finished without a search.
    addDroppedItem("x100", 12);
    // 1: a copy on page 2, after a sponsored copy, an unrelated result and a broken image on page 1.
    addItem("x101", "一致する商品", itemPhoto_);
    // The copy appears in sponsored results only. If such a result were rated, x101 would already
    // match on page 1 and the second page would not be fetched.
    const std::string copy = image("copy.png", makePng(640, 480, drawn(itemScene_, 640, 480)), "image/png");
    const std::string other = image("other.jpg", makeJpeg(500, 500, drawn(productScene(12), 500, 500)));
    // This path is never registered with the site, so each request for it fails.
    const std::string missing = "/images/I/missing.jpg";
    const std::string scaledCopy = image("scaled.jpg", makeJpeg(300, 225, drawn(itemScene_, 300, 225), 50));
    marketplace_.setResults("一致する商品",
                            {{{.title = "広告", .link = "/dp/B0AD000001", .imagePath = copy, .sponsored = true},
                              {.title = "別の商品", .link = "/dp/B0OTHER001", .imagePath = other},
                              {.title = "画像切れ", .link = "/dp/B0MISS0001", .imagePath = missing}},
                             {{.title = "同じ商品", .link = "/dp/B0SAME0001", .imagePath = scaledCopy}}});
    // 2: only unrelated results, the best one twice: the earlier keeps its place.
    addItem("x102", "似ていない商品", itemPhoto_);
    // The negative rates near -100 and comes last of the images, so it separates two things: the
    // best result, which keeps its name and link, and the image looked at last.
    const std::string negative =
        image("negative.png", makePng(64, 48, drawn(test::inverted(itemScene_), 64, 48)), "image/png");
    marketplace_.setResults(
        "似ていない商品",
        {{{.title = "先の商品", .link = "/dp/B0FIRST001", .imagePath = other},
          {.title = "後の商品",
           .link = "/dp/B0LATER001",
           .imagePath = image("other-again.jpg", makeJpeg(500, 500, drawn(productScene(12), 500, 500)))},
          {.title = "反転", .link = "/dp/B0NEGA0001", .imagePath = negative},
          {.title = "画像なし", .link = "/dp/B0NOIMG001", .imagePath = ""}}});
    // 3, 4: the item image cannot be downloaded, or is no image.
    addItemWithImage("x103", "ダウンロード不可", auction_.siteUrl() + "/image/none.jpg");
    // The download of this file succeeds and just the decoding fails, which leads to a different
    // status than the address that does not exist.
    auction_.addFile("/image/page.jpg", "<html><body>画像はありません</body></html>");
    addItemWithImage("x104", "読めない画像", auction_.siteUrl() + "/image/page.jpg");
    // 5: no result image can be compared: the last trouble stays.
    addItem("x105", "壊れた画像", itemPhoto_);
    // Placed after the missing image, so the item meets a failed download first and an unreadable
    // image second; status 6 at the end shows that the later trouble replaced the earlier one.
    const std::string notAnImage = image("page.jpg", "<html>503</html>", "text/html");
    marketplace_.setResults("壊れた画像", {{{.title = "切れ", .link = "/dp/B0BROK0001", .imagePath = missing},
                                            {.title = "読めない", .link = "/dp/B0BROK0002", .imagePath = notAnImage}}});
    // 6: the marketplace has nothing for the keyword.
    addItem("x106", "存在しない商品", itemPhoto_);
    // 7: sponsored results only.
    addItem("x107", "広告だけ", itemPhoto_);
    // Results exist but none may be compared. This gives the item a status, while the item before
    // it, with no results at all, stays a candidate.
    marketplace_.setResults("広告だけ",
                            {{{.title = "広告1", .link = "/dp/B0AD000002", .imagePath = copy, .sponsored = true},
                              {.title = "広告2", .link = "/dp/B0AD000003", .imagePath = other, .sponsored = true}}});

    const AmazonInfoResult result = runStage();

    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.cancelled);
    const auto& items = run_.stcSearchResult;
    EXPECT_EQ(items[0].status, 12);
    EXPECT_EQ(items[0].picRate, std::nullopt);

    EXPECT_EQ(items[1].status, 7);
    EXPECT_EQ(items[1].remark, "画像一致率が指定値を超えました。");
    // value_or(0) makes an absent rate fail the comparison; the check further down uses 100 for
    // the same purpose, because it compares the other way.
    EXPECT_GT(items[1].picRate.value_or(0), THRESHOLD);
    EXPECT_EQ(items[1].amazonPicUrl, imageUrl(scaledCopy));
    // The name and link are those of the best result at or below the threshold, from page 1. The
    // match on page 2 ends the search and sets the rate and the image address, but does not
    // replace them.
    EXPECT_EQ(items[1].amazonName, "別の商品");
    EXPECT_EQ(items[1].amazonUrl, marketplace_.address() + "/dp/B0OTHER001");

    EXPECT_EQ(items[2].status, std::nullopt);
    EXPECT_EQ(items[2].remark, std::nullopt);
    // The picture is encoded again from the same scene and settings, and the rate must agree to
    // the last bit with the one the stage stored.
    EXPECT_EQ(items[2].picRate, rateAgainstItem(makeJpeg(500, 500, drawn(productScene(12), 500, 500))));
    EXPECT_LT(items[2].picRate.value_or(100), THRESHOLD);
    EXPECT_EQ(items[2].amazonName, "先の商品");
    EXPECT_EQ(items[2].amazonUrl, marketplace_.address() + "/dp/B0FIRST001");
    // The image address follows the image compared last, here the negative, although the name and
    // link belong to the first result.
    EXPECT_EQ(items[2].amazonPicUrl, imageUrl(negative));

    EXPECT_EQ(items[3].status, 3);
    EXPECT_EQ(items[3].remark, "ヤフオク商品画像がダウンロードできませんでした。");
    EXPECT_EQ(items[4].status, 4);
    EXPECT_EQ(items[4].remark, "ヤフオク商品画像を読み込むことができませんでした。");

    EXPECT_EQ(items[5].status, 6);
    EXPECT_EQ(items[5].remark, "Amazon商品画像を読み込むことができませんでした。");
    EXPECT_EQ(items[5].picRate, std::nullopt);
    EXPECT_EQ(items[5].amazonPicUrl, imageUrl(notAnImage));

    EXPECT_EQ(items[6].status, std::nullopt);
    EXPECT_EQ(items[6].picRate, std::nullopt);
    EXPECT_EQ(items[6].amazonUrl, std::nullopt);
    EXPECT_EQ(items[6].amazonName, std::nullopt);

    EXPECT_EQ(items[7].status, 23);
    EXPECT_EQ(items[7].remark, "Amazon商品情報が取得できませんでした。");
    EXPECT_EQ(items[7].amazonPicUrl, std::nullopt);

    // Page 2 only for the item that needed it. Every item counts towards the
    // three of a session, those finished at once too: the session is quit
    // before the 4th item and before the 7th.
    EXPECT_EQ(marketplace_.searchedKeywords(),
              (std::vector<std::string>{"一致する商品", "一致する商品", "似ていない商品", "壊れた画像",
                                        "存在しない商品", "広告だけ"}));
    // Each pair is a session and a page. The first two are both pages for x101 and the third is
    // x102, all in session 1. Session 2 takes x103 to x105, of which only x105 gets as far as a
    // search. Session 3 searches for x106 and x107.
    EXPECT_EQ(marketplace_.pageVisits(), (std::vector<PageVisit>{{1, 1}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 1}}));
    // Sponsored images are never fetched; every failed download was tried twice.
    EXPECT_EQ(marketplace_.imageDownloads(copy), 0);
    // Two items, x101 and x105, show the missing image, and each tries it twice: 2 x 2 = 4.
    EXPECT_EQ(marketplace_.imageDownloads(missing), 4);
    const std::vector<std::string> auctionRequests = auction_.requests();
    EXPECT_EQ(std::count(auctionRequests.begin(), auctionRequests.end(), "/image/none.jpg"), 2);

    const std::vector<std::string> started = quickMessages();
    // The start message appears for every item, even the one that was dropped before. The size is
    // asserted because fixed positions are read next.
    ASSERT_EQ(started.size(), 8u);
    EXPECT_EQ(started[0], "「001」- Amazon情報(1ページ)の取得開始");
    EXPECT_EQ(started[7], "「001」- Amazon情報(8ページ)の取得開始");
    const auto windows = ui_.ui.shownOf("progress");
    // One window per result page that has blocks: two for x101 and one each for x102, x105 and
    // x107. The number after the slash counts all blocks of the page, sponsored ones too, so x107
    // shows 2.
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_EQ(windows[0].title, "「001」- Amazon情報(2ページ)の取得中");
    EXPECT_EQ(windows[0].text, "「001」- Amazon情報(2ページ)の取得中/3");
    EXPECT_EQ(windows[4].text, "「001」- Amazon情報(8ページ)の取得中/2");

    // Every item reached the result files and the intermediate file; only the two candidates were listed.
    EXPECT_EQ(dataRows(RESULT_FILE, 1).size(), 8u);
    // The listing has three header lines, the result file one and the intermediate file none.
    // Dropped items appear in the first-mentioned file not at all, but in the other two.
    const std::vector<std::string> listed = dataRows(LISTING_FILE, 3);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].starts_with("Hobbies\tANY_x102\t"));
    EXPECT_TRUE(listed[1].starts_with("Hobbies\tANY_x106\t"));
    EXPECT_EQ(dataRows(MARKETPLACE_TEMP_FILE, 0).size(), 8u);
    EXPECT_EQ(run_.stcExecInfo[0].exitAmazonRow, 8);
    // The IDs of the items that got or already had a status have left the table; the two listed
    // candidates remain.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"x102", "x106"}));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(MatchingStage, SearchIsTriedFiveTimesAndTheLastTwoSessionsWaitForSlowPages) {
    // Loading is cut off after one second in the early sessions. The page below takes five, so it
    // cannot arrive in time until a session waits longer.
    session.stcOption.amazonDriverTimmer = 1;
    // Without a keyword every search fails.
    addItem("x300", std::nullopt, itemPhoto_);
    addItem("x301", "遅いページ", itemPhoto_);
    marketplace_.setSlowKeyword("遅いページ", std::chrono::seconds(5));
    marketplace_.setResults(
        "遅いページ", {{{.title = "遅い商品",
                         .link = "/dp/B0SLOW0001",
                         .imagePath = image("slow.jpg", makeJpeg(200, 150, drawn(productScene(13), 200, 150)))}}});

    EXPECT_FALSE(runStage().failed);

    EXPECT_EQ(run_.stcSearchResult[0].status, 23);
    EXPECT_EQ(run_.stcSearchResult[0].remark, "Amazon商品情報が取得できませんでした。");
    // Three sessions give up after a second; the fourth keeps the driver's own time-out.
    EXPECT_EQ(marketplace_.pageVisits(), (std::vector<PageVisit>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(run_.stcSearchResult[1].status, std::nullopt);
    EXPECT_EQ(run_.stcSearchResult[1].amazonName, "遅い商品");
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(MatchingStage, CancelFinishesTheItemInHandAndEndsTheStage) {
    addDroppedItem("x400", 1);
    addItem("x401", "三件の結果", itemPhoto_);
    addItem("x402", "次の商品", itemPhoto_);
    const std::string first = image("first.jpg", makeJpeg(200, 150, drawn(productScene(14), 200, 150)));
    const std::string second = image("second.jpg", makeJpeg(200, 150, drawn(productScene(15), 200, 150)));
    marketplace_.setResults("三件の結果", {{{.title = "一件目", .link = "/dp/B0TEST0001", .imagePath = first},
                                            {.title = "二件目", .link = "/dp/B0TEST0002", .imagePath = second},
                                            {.title = "三件目", .link = "/dp/B0TEST0003", .imagePath = second}}});
    // The first block passes, the request at the second one asks for the cancel, and the single
    // answer confirms it in the dialog.
    ui_.ui.cancelRequests = {false, true};
    ui_.ui.answers = {true};

    const AmazonInfoResult result = runStage();

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.cancelled);
    // The step text is written for a block once it passes the cancel check, so the second block
    // leaves none.
    EXPECT_EQ(ui_.ui.progressSteps, std::vector<std::string>{" - 1/3"});
    EXPECT_EQ(ui_.ui.shownOf("okcancel").size(), 1u);
    EXPECT_EQ(ui_.ui.shownOf("progress-closed").size(), 1u);
    // The result rated before the cancel is kept, so the item ends as an ordinary candidate with
    // the first result as its best.
    EXPECT_EQ(run_.stcSearchResult[1].status, std::nullopt);
    EXPECT_EQ(run_.stcSearchResult[1].amazonName, "一件目");
    EXPECT_EQ(run_.stcSearchResult[2].picRate, std::nullopt);
    EXPECT_EQ(marketplace_.searchedKeywords(), std::vector<std::string>{"三件の結果"});
    // The cancelled item closed a batch of two, so both finished items were written.
    EXPECT_EQ(dataRows(RESULT_FILE, 1).size(), 2u);
    EXPECT_EQ(dataRows(MARKETPLACE_TEMP_FILE, 0).size(), 2u);
    // The dropped item and the cancelled one are both finished, and x402 was never begun, so a
    // resumed run would start there.
    EXPECT_EQ(run_.stcExecInfo[0].exitAmazonRow, 2);
}

TEST_F(MatchingStage, ResultImagesOfAPageLoadTogetherAndAreRatedInBlockOrder) {
    addItem("x410", "四件の結果", itemPhoto_);
    const std::string unlike = image("unlike.jpg", makeJpeg(200, 150, drawn(productScene(16), 200, 150)));
    // The same file serves as a sponsored and as a normal result. A single download at the end
    // therefore shows both that the sponsored block was skipped and that the normal one was
    // fetched once.
    const std::string same = image("same.jpg", itemPhoto_);
    const std::string after = image("after.jpg", makeJpeg(200, 150, drawn(productScene(17), 200, 150)));
    marketplace_.setResults("四件の結果",
                            {{{.title = "似ていない", .link = "/dp/B0TEST0011", .imagePath = unlike},
                              {.title = "広告", .link = "/dp/B0TEST0012", .imagePath = same, .sponsored = true},
                              {.title = "同じ", .link = "/dp/B0TEST0013", .imagePath = same},
                              {.title = "後ろ", .link = "/dp/B0TEST0014", .imagePath = after}}});
    // The delay keeps each transfer open long enough for the next to begin. Without it, fast
    // answers might not overlap even if they were started together.
    marketplace_.delayImageDownloads(std::chrono::milliseconds(300));

    EXPECT_FALSE(runStage().failed);

    EXPECT_GE(marketplace_.mostDownloadsAtOnce(), 2);
    const searchResult_Ty& item = run_.stcSearchResult[0];
    EXPECT_EQ(item.status, 7);
    EXPECT_NEAR(item.picRate.value_or(0), 100.0, 1e-3);
    // The first result stayed the best one at or below the threshold; the one after the match is not rated.
    EXPECT_EQ(item.amazonName, "似ていない");
    EXPECT_EQ(item.amazonPicUrl, imageUrl(same));
    EXPECT_EQ(marketplace_.imageDownloads(same), 1);
    // The sponsored block counts as step 2 although it is not rated. The match at block 3 ends the
    // page, so there is no fourth step.
    EXPECT_EQ(ui_.ui.progressSteps, (std::vector<std::string>{" - 1/4", " - 2/4", " - 3/4"}));
}

TEST_F(MatchingStage, ResultImagesOfASearchLoadWhileItsPageSettles) {
    addItem("x415", "落ち着く間に", itemPhoto_);
    const std::string first = image("settle-1.jpg", makeJpeg(200, 150, drawn(productScene(19), 200, 150)));
    const std::string second = image("settle-2.jpg", makeJpeg(200, 150, drawn(productScene(20), 200, 150)));
    const std::string sponsored = image("settle-ad.jpg", itemPhoto_);
    marketplace_.setResults("落ち着く間に",
                            {{{.title = "一件目", .link = "/dp/B0TEST0015", .imagePath = first},
                              {.title = "広告", .link = "/dp/B0TEST0016", .imagePath = sponsored, .sponsored = true},
                              {.title = "二件目", .link = "/dp/B0TEST0017", .imagePath = second}}});
    // Cancelled at the first block, before any rating: the images came during the pause after the search.
    ui_.ui.cancelRequests = {true};
    ui_.ui.answers = {true};

    const AmazonInfoResult result = runStage();

    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(run_.stcSearchResult[0].picRate, std::nullopt);
    EXPECT_EQ(marketplace_.imageDownloads(first), 1);
    EXPECT_EQ(marketplace_.imageDownloads(second), 1);
    // Sponsored blocks are already sorted out when the early downloads are chosen, not just when
    // the images are rated.
    EXPECT_EQ(marketplace_.imageDownloads(sponsored), 0);
}

TEST_F(MatchingStage, ResultImagesStillLoadingWhenThePauseEndsGoOnForTheRating) {
    addItem("x416", "遅れて届く画像", itemPhoto_);
    const std::string same = image("late-same.jpg", itemPhoto_);
    marketplace_.setResults("遅れて届く画像", {{{.title = "同じ", .link = "/dp/B0TEST0018", .imagePath = same}}});
    // Longer than the pause after the search: the transfer begun then goes on and is not made again.
    marketplace_.delayImageDownloads(std::chrono::seconds(3));

    EXPECT_FALSE(runStage().failed);

    EXPECT_EQ(run_.stcSearchResult[0].status, 7);
    EXPECT_NEAR(run_.stcSearchResult[0].picRate.value_or(0), 100.0, 1e-3);
    // A single request proves that the rating waited for the running transfer; giving it up and
    // starting over would count two.
    EXPECT_EQ(marketplace_.imageDownloads(same), 1);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(MatchingStage, CancelWhileResultImagesLoadEndsTheDownloads) {
    addItem("x420", "遅い画像", itemPhoto_);
    addItem("x421", "次の商品", itemPhoto_);
    const std::string slow = image("slow-image.jpg", makeJpeg(200, 150, drawn(productScene(18), 200, 150)));
    marketplace_.setResults("遅い画像", {{{.title = "一件目", .link = "/dp/B0TEST0021", .imagePath = slow},
                                          {.title = "二件目", .link = "/dp/B0TEST0022", .imagePath = slow}}});
    // The delay is much longer than the test needs, so the transfers are sure to be still open
    // when the cancel comes.
    marketplace_.delayImageDownloads(std::chrono::seconds(5));
    // The cancel is held back until the site has seen a request for the image, so it falls within
    // a transfer and not before one. The lambda uses local variables by reference, which is fine
    // while runStage is called in the same test.
    ui_.ui.cancelDuringTransfer = [&] { return marketplace_.imageDownloads(slow) > 0; };
    ui_.ui.answers = {true};

    const AmazonInfoResult result = runStage();

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(ui_.ui.shownOf("okcancel").size(), 1u);
    // The first block had begun and was waiting for its image when the cancel came, so its step is
    // shown and the second one's is not.
    EXPECT_EQ(ui_.ui.progressSteps, std::vector<std::string>{" - 1/2"});
    // Neither image reached a rating, and the cut transfers are no failed downloads.
    EXPECT_EQ(run_.stcSearchResult[0].picRate, std::nullopt);
    // Status 5 marks a result image that could not be downloaded; a transfer cut off by the user
    // must not be taken for one.
    EXPECT_NE(run_.stcSearchResult[0].status, 5);
    EXPECT_EQ(marketplace_.searchedKeywords(), std::vector<std::string>{"遅い画像"});
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(MatchingStage, UnexpectedFailureOfAnItemGivesStatus23AndTheStageGoesOn) {
    // Options that were never set fail the item before any browser is needed.
    session.stcOption.comdef.amazonPageNum.reset();
    addItem("x500", "読めない設定", itemPhoto_);
    addDroppedItem("x501", 2);

    EXPECT_FALSE(runStage().failed);

    EXPECT_EQ(run_.stcSearchResult[0].status, 23);
    EXPECT_EQ(run_.stcSearchResult[0].remark, "Amazon商品情報が取得できませんでした。");
    // Both items count as finished, which fills the batch of two and writes them together.
    EXPECT_EQ(dataRows(RESULT_FILE, 1).size(), 2u);
    EXPECT_EQ(run_.stcExecInfo[0].exitAmazonRow, 2);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{});
}

TEST_F(MatchingStage, BrowserThatCannotStartEndsTheStageWithFailure) {
    fs::remove_all("driver");
    // With batches of one, the dropped item is written before the second item needs a browser, so
    // the test can tell finished work from the item in hand.
    session.stcOption.amazonTempFileNum = 1;
    addDroppedItem("x600", 1);
    addItem("x601", "検索されない商品", itemPhoto_);

    const AmazonInfoResult result = runStage();

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"Chromeドライバエラー"});
    // The item in hand is not finished: a resumed run starts with it.
    EXPECT_EQ(run_.stcSearchResult[1].status, std::nullopt);
    EXPECT_EQ(run_.stcExecInfo[0].exitAmazonRow, 1);
    EXPECT_EQ(dataRows(RESULT_FILE, 1).size(), 1u);
}

TEST_F(MatchingStage, FailedFinishEndsTheStage) {
    session.stcOption.amazonTempFileNum = 1;
    // A plain file takes the place of the intermediate folder, so writing the first finished item
    // fails there.
    test::writeFileBytes("tempFolder", "a file where the intermediate folder belongs");
    addDroppedItem("x700", 1);
    addDroppedItem("x701", 2);

    EXPECT_TRUE(runStage().failed);

    // The second item is never begun: one start message, although two items are waiting.
    EXPECT_EQ(quickMessages().size(), 1u);
    // The result file has its row but the finished count stays 0. The result file is thus written
    // before the intermediate one, and the count moves on only when both have succeeded.
    EXPECT_EQ(run_.stcExecInfo[0].exitAmazonRow, 0);
    EXPECT_EQ(dataRows(RESULT_FILE, 1).size(), 1u);
    EXPECT_EQ(test::loggedMessages().size(), 1u);
}

}  // namespace
}  // namespace torineo
