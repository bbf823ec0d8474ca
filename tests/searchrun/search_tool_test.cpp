// Whole runs of the search tool: terms typed in the (scripted) main window,
// collected from the simulated auction site and matched over real Chromium
// against the simulated marketplace. Browser starts are slow: the runs stay
// small and few.

#include "searchrun/search_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "auction/search_address.h"
#include "core/site_addresses.h"
#include "core/state.h"
#include "runfiles/csv_records.h"
#include "settings/def_file.h"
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
using test::ScriptedMainWindowScreen;
using test::ScriptedMainWindowStep;

const fs::path RECORD_FILE = fs::u8path("resultsFolder/実行結果.csv");
const fs::path RESULT_FILE = fs::u8path("resultsFolder/検索結果.csv");

ScriptedMainWindowStep typeAndGive(const std::string& text, SearchMainCommand command) {
    return {[text](ScriptedMainWindowScreen& screen) { screen.editText = text; }, command};
}

// "status:auctionID" of every row of the search result file.
std::vector<std::string> resultRows(const fs::path& folder) {
    std::vector<std::string> rows;
    const std::vector<CsvRecord> records = readCsvRecords(test::readFileBytes(folder / RESULT_FILE));
    for (std::size_t i = 1; i < records.size(); ++i) rows.push_back(records[i].fields[0] + ":" + records[i].fields[20]);
    return rows;
}

// The one file in `folder` whose name starts with `stem`, or "" when none.
std::string fileStartingWith(const fs::path& folder, const std::string& stem) {
    if (!fs::exists(folder)) return "";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(stem)) return test::readFileBytes(entry.path());
    }
    return "";
}

struct RunOutput {
    std::vector<std::string> results;
    std::string newListing;
    std::string priceRule;
    bool operator==(const RunOutput&) const = default;
};

// Two terms: the seller "yamada" with four items and the keyword "カメラ"
// with two. y1 is on the marketplace already, y4 and k2 are dropped by the
// collection, the rest are listed.
class SearchTool : public ::testing::Test {
protected:
    SearchTool() {
        prepareFolder();

        auction.addSeller({.id = "yamada"});
        auction.addSeller({.id = "suzuki"});
        addItem({.auctionId = "y1", .sellerId = "yamada", .title = "ノートパソコン 一"}, 1);
        addItem({.auctionId = "y2", .sellerId = "yamada", .title = "ノートパソコン 二"}, 2);
        addItem({.auctionId = "y3", .sellerId = "yamada", .title = "ノートパソコン 三"}, 3);
        addItem({.auctionId = "y4", .sellerId = "yamada", .title = "ノートパソコン 四", .currentPrice = 500}, 4);
        addItem({.auctionId = "k1", .sellerId = "suzuki", .title = "デジタルカメラ"}, 5);
        addItem({.auctionId = "k2", .sellerId = "suzuki", .title = "フィルムカメラ"}, 6);
        auction.pointSiteAddressesHere();
        SiteAddresses addresses = siteAddresses();
        addresses.marketplace = marketplace.address();
        setSiteAddresses(addresses);

        const std::string copy = "/images/I/copy.png";
        marketplace.setImage(copy, makePng(600, 600, drawn(productScene(1), 600, 600)));
        const std::string other = "/images/I/other.jpg";
        marketplace.setImage(other, makeJpeg(300, 300, drawn(productScene(40), 300, 300)));
        marketplace.setResults("ノートパソコン 一", {{{.title = "同じ", .link = "/dp/B0SAME0001", .imagePath = copy}}});
        marketplace.setResults("ノートパソコン 二",
                               {{{.title = "別物", .link = "/dp/B0OTHER001", .imagePath = other}}});
        marketplace.setResults("ノートパソコン 三",
                               {{{.title = "別物", .link = "/dp/B0OTHER002", .imagePath = other},
                                 {.title = "別物2", .link = "/dp/B0OTHER003", .imagePath = other}}});
    }
    ~SearchTool() override {
        setSiteAddresses(SiteAddresses{});
        stcBaseYahooSellerUrl.reset();
        stcBaseYahooKeywordUrl.reset();
    }

    // Settings, the browser driver, and k2 listed by an earlier run.
    static void prepareFolder() {
        fs::copy(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder", "defFolder");
        fs::create_directories("driver");
        fs::create_symlink("/usr/bin/chromedriver", "driver/chromedriver");
        std::ofstream(fs::u8path("defFolder/オークションID.txt"), std::ios::binary | std::ios::app) << "k2\r\n";
    }

    void addItem(test::AuctionItem item, unsigned scene) {
        const std::string path = "/img/" + item.auctionId + ".jpg";
        auction.addFile(path, makeJpeg(400, 400, drawn(productScene(scene), 400, 400)), "image/jpeg");
        item.pictures = {auction.siteUrl() + path};
        auction.addItem(std::move(item));
    }

    // What start-up loads before the tool, with the run's options.
    static void loadSettings() {
        // The main window saves the options the run used, which the settings
        // files need not accept (no wait between network tries): start from
        // the defaults each time.
        fs::copy_file(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / fs::u8path("共通定義.txt"),
                      fs::u8path("defFolder/共通定義.txt"), fs::copy_options::overwrite_existing);
        ASSERT_FALSE(readDefFile().failed);
        stcBlackList1.clear();
        stcBlackList2.clear();
        stcBlackList3.clear();
        stcDesKeyword.clear();
        stcOption.comdef.yahooEndPageNum = 1;
        stcOption.amazonTempFileNum = 4;
        stcOption.networkErrRetryCount = 1;
        stcOption.networkErrRetryTime = 0;
    }

    void typeTermsAndExtract() {
        scripted.ui.mainWindowSteps = {typeAndGive("yamada", SearchMainCommand::Add),
                                       typeAndGive("カメラ", SearchMainCommand::Add),
                                       {{}, SearchMainCommand::Extract}};
    }

    static RunOutput outputIn(const fs::path& folder) {
        return {resultRows(folder), fileStartingWith(folder / "resultsFolder", "Amazon新規_"),
                fileStartingWith(folder / "priceFolder", "価格改定_")};
    }

    std::vector<std::string> popups() const {
        std::vector<std::string> texts;
        for (const auto& shown : scripted.ui.shownOf("message")) texts.push_back(shown.text);
        return texts;
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    test::AuctionSite auction;
    test::MarketplaceSite marketplace;
};

const std::vector<std::string> EXPECTED_ROWS{"7:y1", ":y2", ":y3", "22:", ":k1", "19:k2"};

// One test for the uninterrupted run and its resumed twin keeps the number
// of browser starts down; the twin must give the same files.
TEST_F(SearchTool, RunFromTheMainWindowAndTheSameRunResumedAfterACancel) {
    loadSettings();
    typeTermsAndExtract();

    const SearchToolResult whole = searchToolMain();

    ASSERT_FALSE(whole.failed) << ::testing::PrintToString(test::loggedMessages());
    EXPECT_FALSE(whole.exitFlag);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が終了しました。"});
    EXPECT_EQ(scripted.ui.shownOf("mainwindow").size(), 2u);
    EXPECT_EQ(scripted.ui.mainWindow.terms, (std::vector<std::string>{"yamada", "カメラ"}));
    const RunOutput expected = outputIn(work.path());
    EXPECT_EQ(expected.results, EXPECTED_ROWS);
    EXPECT_NE(expected.newListing.find("ANY_y2\t"), std::string::npos);
    EXPECT_NE(expected.newListing.find("ANY_k1\t"), std::string::npos);
    EXPECT_EQ(expected.newListing.find("ANY_y1\t"), std::string::npos);
    EXPECT_FALSE(fs::exists("tempFolder"));
    EXPECT_FALSE(fs::exists("picFolder"));
    EXPECT_TRUE(stcAuctionIdTable.contains("y2"));
    EXPECT_TRUE(stcAuctionIdTable.contains("k1"));
    EXPECT_FALSE(stcAuctionIdTable.contains("y1"));
    EXPECT_TRUE(test::loggedMessages().empty());

    // The same run elsewhere, cancelled while y3 is matched, before the
    // term's one batch was written.
    test::TempWorkDir again;
    prepareFolder();
    scripted.ui.shown.clear();
    loadSettings();
    typeTermsAndExtract();
    // Four entries of the seller's page, then one result block each for y1 and y2.
    scripted.ui.cancelRequests = {false, false, false, false, false, false, true};
    scripted.ui.answers = {true};

    const SearchToolResult cancelled = searchToolMain();

    ASSERT_FALSE(cancelled.failed);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が中断されました。"});
    EXPECT_FALSE(fs::exists(RESULT_FILE));
    EXPECT_TRUE(fs::exists("tempFolder"));
    // Dropped at matching, y1 and y3 (cut off before any rate) give their
    // auctions back at once; the resume takes y3 up again from the saved page.
    EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/オークションID.txt")), "k2\r\ny2\r\n");
    EXPECT_EQ(stcAuctionIdTable.entries(), (std::vector<std::string>{"k2", "y2"}));

    scripted.ui.shown.clear();
    resetState();
    loadSettings();
    scripted.ui.answers = {true};

    const SearchToolResult resumed = searchToolMain();

    ASSERT_FALSE(resumed.failed) << ::testing::PrintToString(test::loggedMessages());
    ASSERT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が終了しました。"});
    EXPECT_EQ(outputIn(again.path()), expected);
    EXPECT_TRUE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
