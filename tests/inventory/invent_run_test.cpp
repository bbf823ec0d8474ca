// Whole inventory runs through the (scripted) inventory window: a listing
// report of mixed cases against the simulated auction site, with the result,
// stock update and price-rule files and the ID tables compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>

#include "auction/search_address.h"
#include "core/site_addresses.h"
#include "inventory/invent_tool.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// Stands both in the blacklist and in the profile of seller "prof", so the two cannot drift apart.
constexpr std::string_view PROFILE_WORD = "転売禁止";

std::string fixture(const std::string& name) { return test::readFileBytes(test::fixturePath("inventory/" + name)); }

// The only file in `folder` whose name starts with `stem`.
fs::path onlyFileOf(const fs::path& folder, const std::string& stem) {
    // The upload files have names that vary after the stem, so they are found by their beginning.
    // More than one match fails the test, which means that a folder must be cleared between runs.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Compares UTF-8 with UTF-8. A narrow path string would depend on the platform's encoding
        // and could miss the Japanese stems.
        if (entry.path().filename().u8string().starts_with(reinterpret_cast<const char8_t*>(stem.c_str()))) {
            found.push_back(entry.path());
        }
    }
    EXPECT_EQ(found.size(), 1u) << folder;
    // EXPECT_EQ does not stop the function, and front() on an empty vector is undefined, so no
    // match gives an empty path.
    return found.empty() ? fs::path() : found.front();
}

test::AuctionItem liveItem(std::string auctionId, long long currentPrice) {
    return {.auctionId = std::move(auctionId), .sellerId = "yamada", .currentPrice = currentPrice};
}

class InventoryRun : public ::testing::Test {
protected:
    InventoryRun() {
        work.makeSettingsFolder();
        // copy_file makes no folders, so the settings folder has to exist first, and readDefFile
        // needs the copy in place.
        fs::copy_file(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / fs::u8path("共通定義.txt"),
                      fs::u8path("defFolder/共通定義.txt"));
        EXPECT_FALSE(readDefFile(session).failed);
        // A page price of 1000 falls in the first row and becomes 1000 x 1.2 + 30 = 1230, the
        // price expected in both tests. The second row leaves prices from 20000 to 29999 as they
        // are, and 50000 (x113) lies in neither.
        session.stcOption.priceTable = {{1LL, 9999LL, 1.2, 30LL}, {20000LL, 29999LL, 1.0, 0LL}};
        session.stcOption.defStopper = {{0LL, 80LL, 50LL}};
        session.stcOption.daysToShip = {2, 4, 8};
        // The mixed report meets these words in a title (x105), a description (x106) and a
        // seller's profile (x108, x109). The name in the second list is matched by the shown name
        // of seller "kuro", not by the ID.
        session.stcBlackList1 = {"ジャンク", "複製品", std::string(PROFILE_WORD)};
        session.stcBlackList2 = {"badseller"};
        site.pointSiteAddressesHere();
    }

    // The pages behind the mixed report, in report order.
    void serveMixedReport() {
        site.addSeller({.id = "yamada", .shownName = "山田 太郎"});
        site.addSeller({.id = "kuro", .shownName = "badseller"});
        // Two listings share this seller, so the second one shows whether the profile is read
        // again.
        site.addSeller({.id = "prof", .profile = "ご覧いただきありがとうございます。\n" + std::string(PROFILE_WORD)});
        site.addItem({.auctionId = "x101", .sellerId = "yamada", .ended = true});
        // x102: no such item; zz-bad: no such page
        site.addItemNotice("x104", "Yahoo! JAPAN IDが無効です");
        site.addItem({.auctionId = "x105", .sellerId = "yamada", .title = "ジャンク品 カメラ"});
        site.addItem({.auctionId = "x106", .sellerId = "yamada", .description = "複製品です。"});
        site.addItem({.auctionId = "x107", .sellerId = "kuro"});
        site.addItem({.auctionId = "x108", .sellerId = "prof"});
        site.addItem({.auctionId = "x109", .sellerId = "prof"});
        site.addItem(liveItem("x110", 1000));
        site.addItem(liveItem("x111", 1000));
        site.addItem(liveItem("x112", 25000));
        site.addItem(liveItem("x113", 50000));
        test::AuctionItem slowShipping = liveItem("x114", 1000);
        slowShipping.details = {{"発送までの日数", "4～7日で発送"}};
        site.addItem(slowShipping);
        // The next three items vary the prices on the page: buy-now alone, buy-now below the
        // current price with tax notes, and buy-now under another label.
        site.addItem({.auctionId = "x116", .sellerId = "yamada", .currentPrice = std::nullopt, .buyNowPrice = 2000});
        site.addItem({.auctionId = "x117",
                      .sellerId = "yamada",
                      .currentPrice = 1000,
                      .buyNowPrice = 900,
                      .taxNotes = {"（税込 1,100 円）", "(税 90円)"}});
        site.addItem({.auctionId = "x118",
                      .sellerId = "yamada",
                      .currentPrice = std::nullopt,
                      .buyNowPrice = 1500,
                      .buyNowLabel = "価格"});
        // From here on the pages lack one part each, a different one per listing, so a wrong
        // output row points to the part concerned.
        site.addItem({.auctionId = "x119", .sellerId = "yamada", .omitted = {test::ItemPart::MainBlock}});
        site.addItem({.auctionId = "x120", .sellerId = "yamada", .description = std::nullopt});
        site.addItem({.auctionId = "x121", .sellerId = "yamada", .omitted = {test::ItemPart::SellerName}});
        // A seller not met before, whose page cannot be reached.
        site.addSeller({.id = "nolink"});
        site.addItem({.auctionId = "x122", .sellerId = "nolink", .omitted = {test::ItemPart::SellerLink}});
        site.addItem({.auctionId = "x123", .sellerId = "yamada", .omitted = {test::ItemPart::Details}});
    }

    // 読込 of `report`, then 実行, then the close box.
    ToolRunResult loadAndRun(const std::string& report) {
        scripted.ui.chosenFiles = {test::fixturePath("inventory/" + report)};
        scripted.ui.inventWindowSteps = {InventToolCommand::Load, InventToolCommand::Run};
        return inventToolMain(run, session, {});
    }

    // Compares whole files byte for byte, so line ends and encoding count too. The result and
    // upload folders must hold the files of a single run.
    void expectMixedRunFiles() const {
        EXPECT_EQ(test::readFileBytes(fs::u8path("resultsFolder/在庫管理結果.csv")), fixture("expected_result.csv"));
        EXPECT_EQ(test::readFileBytes(onlyFileOf("resultsFolder", "Amazon更新_")),
                  fixture("expected_stock_update.txt"));
        EXPECT_EQ(test::readFileBytes(onlyFileOf("priceFolder", "価格改定_")), fixture("expected_price_rule.txt"));
        EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/オークションID.txt")), fixture("expected_auction_ids.txt"));
        EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/ASIN.txt")), fixture("expected_asins.txt"));
    }

    // Declared first, so the working folder is set up before the other members and outlives them.
    test::TempWorkDir work;
    Session session;
    test::ScopedScriptedUi scripted;
    test::AuctionSite site;
    InventRun run;
};

TEST_F(InventoryRun, MixedReportGivesItsFilesAndTables) {
    serveMixedReport();
    // The same listings in two encodings have to give identical files.
    for (const std::string report : {"report_utf8.txt", "report_cp932.txt"}) {
        SCOPED_TRACE(report);
        // Sellers met in the first round would otherwise be remembered, and the second round would
        // ask for fewer seller pages than the count below expects.
        session.stcSellerInfo.clear();
        scripted.ui.shown.clear();
        // The first round's upload files may bear other names and would then stay beside the new
        // ones, which onlyFileOf reports as a failure.
        fs::remove_all("resultsFolder");
        fs::remove_all("priceFolder");
        // The site counts requests over its whole life, so each round takes the difference. The
        // two seller pages expected are those of "yamada" and "prof".
        const std::size_t requestsBefore = site.requests().size();

        const ToolRunResult result = loadAndRun(report);
        EXPECT_FALSE(result.failed);
        EXPECT_FALSE(result.exitFlag);
        EXPECT_TRUE(test::loggedMessages().empty()) << ::testing::PrintToString(test::loggedMessages());
        expectMixedRunFiles();
        // The window shows the listings as the run left them.
        ASSERT_EQ(scripted.ui.inventWindow.rows.size(), 23u);
        EXPECT_EQ(scripted.ui.inventWindow.rows[9].price, "1230");
        EXPECT_EQ(scripted.ui.inventWindow.rows[9].quantity, "1");
        const auto messages = scripted.ui.shownOf("message");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "処理が終了しました。");
        // One page per listing with an auction ID, one seller page per new seller (the
        // blacklisted name needs none, the blacklisted profile is read once).
        EXPECT_EQ(site.requests().size() - requestsBefore, 22u + 2u);
    }
    // The run remembers the report's folder in the session, with forward slashes and one at the
    // end.
    EXPECT_EQ(session.stcDefineIni.inventToolFolder, fs::path(test::fixturePath("inventory")).generic_string() + "/");
}

TEST_F(InventoryRun, AccessLimitStopsAtTheListingAndStillWritesTheFiles) {
    site.addSeller({.id = "yamada"});
    // All three share one seller, so only the first listing costs a seller page as well as its
    // own.
    for (const char* id : {"x110", "x111", "x112"}) site.addItem(liveItem(id, 1000));
    const std::string report =
        "出品者SKU\tASIN\t価格\t数量\r\nANY_x110\tB010\t999\t0\r\nANY_x111\tB011\t999\t0\r\n"
        "ANY_x112\tB012\t999\t0\r\n";
    test::writeFileBytes("report.txt", report);
    // An ID from before the run that the report does not list. It is absent from the table
    // expected below, so the run rebuilds the table and does not add to it.
    session.stcAuctionIdTable.add("old");
    // The first listing's page and its seller's page; the second page is refused.
    site.limitAccessAfter(2);

    scripted.ui.chosenFiles = {(fs::current_path() / "report.txt").string()};
    scripted.ui.inventWindowSteps = {InventToolCommand::Load, InventToolCommand::Run};
    const ToolRunResult result = inventToolMain(run, session, {});
    // Reaching the limit counts as an early end, not as a failure of the tool.
    EXPECT_FALSE(result.failed);

    // Only x110 was decided: 1000 x 1.2 + 30 = 1230, with the quantity raised from 0 to 1. The
    // refused listing and the one after it keep the report's 999 and 0, and their status and
    // result stay empty.
    EXPECT_EQ(test::readFileBytes(fs::u8path("resultsFolder/在庫管理結果.csv")),
              "status,出品者SKU,ASIN,価格,数量,発送までの日数,結果,備考\r\n"
              "10,ANY_x110,B010,1230,1,2,Update,\r\n"
              ",ANY_x111,B011,999,0,,,\r\n"
              ",ANY_x112,B012,999,0,,,\r\n");
    const std::string priceRule = test::readFileBytes(onlyFileOf("priceFolder", "価格改定_"));
    // The expected ending runs from the last heading to the end of the file, which proves that
    // x110 is the only row.
    EXPECT_TRUE(priceRule.ends_with("rule-action\r\nANY_x110\t850\t1476\tJP\tJPY\tCARTBOX\tSTART\t\r\n")) << priceRule;
    // Listings the check never reached stay on the marketplace, so their auctions stay taken.
    EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/オークションID.txt")), "x110\r\nx111\r\nx112\r\n");
    // The order matters: the limit is announced first, and the usual closing message follows even
    // though the check stopped early.
    const auto messages = scripted.ui.shownOf("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "ヤフオクのアクセス制限を超えました。\n1時間ほどお待ち頂いてから再実行して下さい。");
    EXPECT_EQ(messages[1].text, "処理が終了しました。");
}

}  // namespace
}  // namespace torineo
