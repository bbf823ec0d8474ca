/*
 * Runs collectTerm against a scripted auction site and a scripted user interface, then compares
 * what ended up in memory, in the files and in the messages shown. The fixture offers one seller
 * with 45 items and takes two entries from a page, so a run can be followed by hand. collectTerm
 * changes the run lists and the session handed to it, and the tests read both back. prepare() and
 * startTerm() set the options, the addresses and the record, so a case has to make its own changes
 * after them.
 */
#include "auction/collection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "auction/search_address.h"
#include "core/constants.h"
#include "core/site_addresses.h"
#include "core/split.h"
#include "searchrun/term_stages.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/session_parts.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::AuctionItem;

constexpr std::size_t SELLER_ITEMS = 45;  // three result pages of 20

// The progress figures the execution record file holds for the first term:
// "exitYahooPage/allResultRow/exitYahooRow".
std::string savedProgress(const std::filesystem::path& file) {
    // Before the first page is saved there is no record file, and that state has to be told apart
    // from a record with zeros.
    if (!std::filesystem::exists(file)) return "none";
    const std::string bytes = test::readFileBytes(file);
    // The record follows a heading row, so reading starts just past the first line break; 2 is the
    // length of "\r\n".
    const std::size_t rowStart = bytes.find("\r\n") + 2;
    const std::vector<std::string> fields =
        Split(std::string_view(bytes).substr(rowStart, bytes.find("\r\n", rowStart) - rowStart), ',');
    // Counted from zero, fields 5 to 7 hold the same three figures that progress() takes from
    // memory. at() throws on a shorter row, so a cut-off record fails the test instead of being
    // misread.
    return fields.at(5) + "/" + fields.at(6) + "/" + fields.at(7);
}

std::size_t rowsIn(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return 0;
    const std::string bytes = test::readFileBytes(file);
    std::size_t rows = 0;
    // Counts line ends, so "a\r\nb\r\n" gives 2 and a last row without its line break is not
    // counted. Searching on from at + 2 keeps one break from being found twice.
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++rows;
    return rows;
}

std::vector<std::string> auctionIdsOf(const std::vector<searchResult_Ty>& items) {
    std::vector<std::string> ids;
    // An item without an ID keeps its place as "(none)", so a comparison shows it instead of
    // coming out one entry short.
    for (const searchResult_Ty& item : items) ids.push_back(item.yahooAuctionId.value_or("(none)"));
    return ids;
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        workDir.makeSettingsFolder();
        site.addSeller({.id = "yamada"});
        // The IDs run from x1001 to x1045. Pages of 20 therefore begin at x1001, x1021 and x1041,
        // and an ID tells which page it was taken from.
        for (std::size_t n = 1; n <= SELLER_ITEMS; ++n) {
            site.addItem({.auctionId = "x" + std::to_string(1000 + n), .sellerId = "yamada"});
        }
        prepare();
        startTerm("yamada", 5);
    }
    // Options under which the site's default items are candidates, two entries
    // taken from each page, and the program pointed at the site.
    void prepare() {
        test::useOptionsPassingTheDefaultItem(session.stcOption);
        session.stcYahooStopNo = 2;
        site.pointSiteAddressesHere();
        // The base URLs are built from the site addresses in force, so the addresses come first. A
        // case that changes them later has to build the URLs again, as the unreachable one below
        // does.
        baseUrls = test::builtBaseUrls(session);
    }

    // The term as a new run prepares it: pages 1 to `endPage`, nothing collected.
    void startTerm(const std::string& term, long long endPage) {
        // Both lists hold this one term, which is why the tests pass index 0 to collectTerm. The
        // table of auction IDs belongs to the session and is not cleared here.
        run.stcGetInfo = {term};
        run.stcExecInfo = {{.getInfo = term,
                            .startYahooPage = 1,
                            .endYahooPage = endPage,
                            .startDateTime = "",
                            .endDateTime = "",
                            .exitYahooPage = 0,
                            .allResultRow = 0,
                            .exitYahooRow = 0,
                            .exitAmazonRow = 0,
                            .exitResultRow = 0,
                            .subTotalResult = 0,
                            .advertOutputEnt = 0,
                            .subTotalAdvert = 0,
                            .priceOutputEnt = 0,
                            .subTotalPrice = 0}};
        run.stcSearchResult.clear();
    }

    // "exitYahooPage/allResultRow/exitYahooRow" of the record in memory.
    std::string progress() const {
        const execInfo_Ty& record = run.stcExecInfo.at(0);
        // The dereferences need all three counters to be set; startTerm() gives them zeros.
        return std::to_string(*record.exitYahooPage) + "/" + std::to_string(*record.allResultRow) + "/" +
               std::to_string(*record.exitYahooRow);
    }

    // The "b" offsets of the result list pages requested from the seller's list.
    std::vector<std::string> listOffsets() const {
        std::vector<std::string> offsets;
        for (const std::string& target : site.requests()) {
            if (!target.starts_with("/seller/yamada?")) continue;
            // Skips "&b=" itself and reads up to the next "&", so "&b=21&n=20" gives "21".
            const std::size_t at = target.find("&b=") + 3;
            offsets.push_back(target.substr(at, target.find('&', at) - at));
        }
        return offsets;
    }

    std::filesystem::path execFile() const { return workDir.path() / RESULTS_FOLDER / EXECRESULT_NAME; }
    std::filesystem::path tempFile() const { return workDir.path() / TEMP_FOLDER / YAHOO_TEMP_NAME; }
    std::filesystem::path idFile() const { return workDir.path() / DEF_FOLDER / AUCTIONID_NAME; }

    // Members are destroyed in reverse order, so the working folder outlives the site, the session
    // and the scripted interface declared after it.
    test::TempWorkDir workDir;
    test::ScopedScriptedUi scripted;
    SearchRunLists run;
    test::AuctionSite site;
    Session session;
    YahooBaseUrls baseUrls;
};

TEST_F(CollectionTest, PagesThroughTheTermSavingAfterEveryPage) {
    // What the files hold when each list page is asked for, that is after the pages before it.
    std::map<std::string, std::pair<std::string, std::size_t>> savedBefore;
    // The callback runs when a request reaches the site, which catches the files between two
    // pages. Item pages are passed over, because during them a page is only half done.
    site.onRequest([&](const std::string& target) {
        if (!target.starts_with("/seller/yamada?")) return;
        const std::size_t at = target.find("&b=") + 3;
        savedBefore[target.substr(at, target.find('&', at) - at)] = {savedProgress(execFile()), rowsIn(tempFile())};
    });

    const CollectionResult result = collectTerm({run, 0}, session, baseUrls);

    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.cancelled);
    // Two entries of each page; the fourth page is empty, so the term ends there.
    EXPECT_EQ(auctionIdsOf(run.stcSearchResult),
              (std::vector<std::string>{"x1001", "x1002", "x1021", "x1022", "x1041", "x1042"}));
    // Page n starts at offset (n - 1) * 20 + 1. The fourth page asks for 61, which lies past the
    // 45 items.
    EXPECT_EQ(listOffsets(), (std::vector<std::string>{"1", "21", "41", "61"}));
    EXPECT_EQ(savedBefore["1"], std::make_pair(std::string("none"), std::size_t{0}));
    // By the time page 2 is requested, page 1 is on disk in both files: one page done and two
    // rows. A run that stops at this point can go on from page 2.
    EXPECT_EQ(savedBefore["21"], std::make_pair(std::string("1/2/2"), std::size_t{2}));
    EXPECT_EQ(savedBefore["41"], std::make_pair(std::string("2/4/4"), std::size_t{4}));
    EXPECT_EQ(savedBefore["61"], std::make_pair(std::string("3/6/6"), std::size_t{6}));
    // The empty fourth page ends the term without being counted as done, so the record stays at
    // page 3.
    EXPECT_EQ(progress(), "3/6/6");
    EXPECT_EQ(savedProgress(execFile()), "3/6/6");
    EXPECT_EQ(rowsIn(tempFile()), 6u);
    // The candidates hold their IDs in memory; the file gets them with their
    // listings, so that a kill now leaves nothing to account for.
    EXPECT_EQ(session.stcAuctionIdTable.entries().size(), 6u);
    EXPECT_EQ(test::readFileBytes(idFile()), "");
    EXPECT_TRUE(test::loggedMessages().empty());

    const test::ScriptedUi& ui = scripted.ui;
    std::vector<std::string> quick;
    for (const test::Shown& shown : ui.shownOf("quick")) quick.push_back(shown.text);
    EXPECT_EQ(quick, (std::vector<std::string>{
                         "「001」- ヤフオク情報(1ページ)の取得開始", "「001」- ヤフオク情報(2ページ)の取得開始",
                         "「001」- ヤフオク情報(3ページ)の取得開始", "「001」- ヤフオク情報(4ページ)の取得開始"}));
    const std::vector<test::Shown> windows = ui.shownOf("progress");
    // The empty page is announced but opens no progress window, hence four short messages and
    // three windows. The assertion stops the test before windows[2] could read past the end.
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[2].title, "「001」- ヤフオク情報(3ページ)の取得");
    EXPECT_EQ(windows[2].text, "「001」- ヤフオク情報(3ページ)の取得中/2");
    EXPECT_EQ(ui.shownOf("progress-closed").size(), 3u);
    EXPECT_EQ(ui.progressSteps, (std::vector<std::string>{" - 1/2", " - 2/2", " - 1/2", " - 2/2", " - 1/2", " - 2/2"}));
}

TEST_F(CollectionTest, ResumesAtThePageAfterTheLastSavedOne) {
    // Sets up the record of a run that stopped after page 1. The next page is 2, with offset 1 *
    // 20 + 1 = 21, and the end page of 2 makes it the last one too.
    run.stcExecInfo[0].exitYahooPage = 1;
    run.stcExecInfo[0].allResultRow = 2;
    run.stcExecInfo[0].exitYahooRow = 2;
    run.stcExecInfo[0].endYahooPage = 2;
    // These stand for what page 1 yielded. collectTerm appends to them, so the order is kept and
    // the totals go on from 2 to 4.
    for (const char* id : {"x1001", "x1002"}) run.stcSearchResult.emplace_back().yahooAuctionId = id;

    EXPECT_FALSE(collectTerm({run, 0}, session, baseUrls).failed);

    EXPECT_EQ(listOffsets(), std::vector<std::string>{"21"});
    EXPECT_EQ(auctionIdsOf(run.stcSearchResult), (std::vector<std::string>{"x1001", "x1002", "x1021", "x1022"}));
    EXPECT_EQ(progress(), "2/4/4");
    // The temporary file gets the rows of page 2 only; items that were in memory before the call
    // are not written again.
    EXPECT_EQ(rowsIn(tempFile()), 2u);
    EXPECT_EQ(scripted.ui.shownOf("quick").at(0).text, "「001」- ヤフオク情報(2ページ)の取得開始");
}

TEST_F(CollectionTest, EntryLimitOfAPage) {
    site.addSeller({.id = "suzuki"});
    for (const char* id : {"x2001", "x2002", "x2003"}) site.addItem({.auctionId = id, .sellerId = "suzuki"});
    // 0 takes every entry; a limit above the entries there are takes those.
    for (const auto& [limit, handled] : std::vector<std::pair<long long, std::size_t>>{{0, 3}, {5, 3}, {2, 2}}) {
        startTerm("suzuki", 1);
        session.stcYahooStopNo = limit;
        // All rounds collect the same three items, so the IDs taken up by the round before are
        // cleared. The messages go as well, so that at(0) below is this round's window.
        session.stcAuctionIdTable.clear();
        scripted.ui.shown.clear();
        EXPECT_FALSE(collectTerm({run, 0}, session, baseUrls).failed) << limit;
        EXPECT_EQ(run.stcSearchResult.size(), handled) << limit;
        // The figure after the slash is the number of entries that will be handled, with the limit
        // already applied, and not the number on the page.
        EXPECT_EQ(scripted.ui.shownOf("progress").at(0).text,
                  "「001」- ヤフオク情報(1ページ)の取得中/" + std::to_string(handled))
            << limit;
    }
}

TEST_F(CollectionTest, CancelBetweenEntriesTakesTheCutShortPageBack) {
    // Page 1 runs through; on page 2 the user cancels before the second entry and confirms.
    scripted.ui.cancelRequests = {false, false, false, true};
    // The interface is asked about cancelling before each entry: twice on page 1, then before
    // x1021 and before x1022, where the fourth value says yes. This answer confirms the question
    // that follows.
    scripted.ui.answers = {true};

    const CollectionResult result = collectTerm({run, 0}, session, baseUrls);

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.cancelled);
    // x1021 was read, but its page is read again on resume: it must not count as taken up.
    EXPECT_EQ(auctionIdsOf(run.stcSearchResult), (std::vector<std::string>{"x1001", "x1002"}));
    // The ID of x1021 has to leave the session's table together with the item. The two lists would
    // otherwise disagree about what was taken up.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"x1001", "x1002"}));
    EXPECT_EQ(test::readFileBytes(idFile()), "");  // candidates not listed yet
    EXPECT_EQ(progress(), "1/2/2");
    EXPECT_EQ(savedProgress(execFile()), "1/2/2");
    EXPECT_EQ(rowsIn(tempFile()), 2u);
    EXPECT_EQ(scripted.ui.shownOf("okcancel").size(), 1u);
    // The window of the cut-short page is closed like that of the finished one.
    EXPECT_EQ(scripted.ui.shownOf("progress-closed").size(), 2u);
}

TEST_F(CollectionTest, CancelWhileAnItemPageLoadsEndsItsTransfer) {
    // The first item page of page 2 is slow; the user cancels while it loads and confirms.
    std::mutex arrivedLock;
    // Filled by the site's callback and read by the interface's, which may run on different
    // threads, so each access holds arrivedLock.
    std::vector<std::string> arrived;
    site.onRequest([&](const std::string& target) {
        {
            const std::lock_guard lock(arrivedLock);
            arrived.push_back(target);
        }
        // The sleep stands outside the locked block. If it held the lock, cancelDuringTransfer
        // would wait for it to end and could not stop the transfer while the page is still
        // loading.
        if (target.starts_with("/jp/auction/x1021")) std::this_thread::sleep_for(std::chrono::seconds(2));
    });
    scripted.ui.cancelDuringTransfer = [&] {
        const std::lock_guard lock(arrivedLock);
        // True only while x1021 is the latest request, so the list pages and the items of page 1
        // load undisturbed.
        return !arrived.empty() && arrived.back() == "/jp/auction/x1021";
    };
    scripted.ui.answers = {true};

    const CollectionResult result = collectTerm({run, 0}, session, baseUrls);

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(auctionIdsOf(run.stcSearchResult), (std::vector<std::string>{"x1001", "x1002"}));
    EXPECT_EQ(test::readFileBytes(idFile()), "");  // candidates not listed yet
    EXPECT_EQ(progress(), "1/2/2");
    // Nothing was asked of the site after the item page whose transfer was ended.
    {
        const std::lock_guard lock(arrivedLock);
        // The remaining pages for x1021 would have been requested next, so its item page being the
        // last arrival shows that the cancel took effect inside the transfer and not after it.
        EXPECT_EQ(arrived.back(), "/jp/auction/x1021");
    }
    EXPECT_EQ(scripted.ui.shownOf("okcancel").size(), 1u);
    // A transfer the user ended is not logged as a failed fetch.
    EXPECT_TRUE(test::loggedMessages().empty());
    // The callback refers to locals of this test, which end before the fixture's site does, so it
    // is taken off first.
    site.onRequest(nullptr);
}

TEST_F(CollectionTest, AccessLimitEndsTheTermWithWhatWasCollected) {
    site.limitAccessAfter(7);  // the first list page and three pages for each of its two items

    const CollectionResult result = collectTerm({run, 0}, session, baseUrls);

    // The limit is met at the eighth request, the list page of page 2. It counts as an end of the
    // term and not as a failure or a cancel, and page 1 stays as it was saved.
    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(auctionIdsOf(run.stcSearchResult), (std::vector<std::string>{"x1001", "x1002"}));
    EXPECT_EQ(progress(), "1/2/2");
    EXPECT_EQ(test::readFileBytes(idFile()), "");  // candidates not listed yet
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(CollectionTest, FailuresEndTheCollectionWithoutSavingTheTable) {
    // A result list with no entries in it. It and the page without a list are reached by giving
    // their full addresses as the term, which is fetched directly.
    const std::string listPage = R"(<html><body><div class="Products__list"><ul></ul></div></body></html>)";
    site.addFile("/lists/empty", listPage);
    site.addFile("/lists/none", "<html><body><p>メンテナンス中</p></body></html>");
    site.addSeller({.id = "tanaka"});
    site.addItem({.auctionId = "x3001", .sellerId = "tanaka", .omitted = {test::ItemPart::OtherInfo}});
    struct Case {
        const char* name;
        std::string term;
        std::function<void()> arrange;
        std::string lastMessage;
    };
    // Each row brings about one failure and names the message that must be logged last. In the
    // last row a plain file takes the place of the temporary folder, so the page is read but its
    // rows cannot be written.
    const std::vector<Case> cases = {
        {"result page not read", "yamada",
         [&] {
             // Changes only the auction address in a copy of the current ones, then builds the
             // base URLs again so that the list request really goes to the dead port.
             SiteAddresses unreachable = siteAddresses();
             unreachable.auction = "http://127.0.0.1:1";
             setSiteAddresses(unreachable);
             baseUrls = test::builtBaseUrls(session);
         },
         "ヤフオク情報が取得出来ませんでした。"},
        {"result list without entries", site.siteUrl() + "/lists/empty", {}, "ヤフオク情報が存在しませんでした。"},
        {"page without result list", site.siteUrl() + "/lists/none", {}, "予期せぬエラー"},
        {"entry without bids and time left", "tanaka", {}, "予期せぬエラー"},
        {"seller test failed", "yamada", [&] { session.stcOption.comdef.yahooRatingSum.reset(); }, ""},
        {"page not saved", "yamada", [&] { test::writeFileBytes(workDir.path() / TEMP_FOLDER, "a file"); },
         "予期せぬエラー"},
    };
    for (const Case& c : cases) {
        // Undoes what the case before changed, such as the dead address or the missing rating
        // option. The logs and messages are removed below for the same reason: back() and the
        // window counts must speak of this case alone.
        prepare();
        startTerm(c.term, 5);
        std::filesystem::remove_all(workDir.path() / "logFolder");
        std::filesystem::remove_all(workDir.path() / TEMP_FOLDER);
        scripted.ui.shown.clear();
        // Calling an empty std::function throws, and several rows have nothing to arrange.
        if (c.arrange) c.arrange();

        const CollectionResult result = collectTerm({run, 0}, session, baseUrls);

        EXPECT_TRUE(result.failed) << c.name;
        EXPECT_FALSE(result.cancelled) << c.name;
        ASSERT_FALSE(test::loggedMessages().empty()) << c.name;
        EXPECT_EQ(test::loggedMessages().back(), c.lastMessage) << c.name;
        // Collections that end normally or by a cancel leave this file behind; a failed one must
        // not create it. One case that did would also make the rounds after it fail here.
        EXPECT_FALSE(std::filesystem::exists(idFile())) << c.name;
        // Whatever step failed, a window that was opened has to be closed again.
        EXPECT_EQ(scripted.ui.shownOf("progress").size(), scripted.ui.shownOf("progress-closed").size()) << c.name;
    }
}

}  // namespace
}  // namespace torineo
