// A status check stopped by the access limit, taken up again at the next
// "実行" on the same report: the question, the listings checked, and the
// files of the two parts against those of one uninterrupted run; and what
// forgets a stopped check (いいえ, another report, a changed report, a
// finished run).

#include "inventory/check_continuation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "auction/search_address.h"
#include "core/clock.h"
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

// x110 and x112 are restocked, x111 stays with a new price, x101 has ended,
// "plain" has no auction ID.
const std::string REPORT =
    "出品者SKU\tASIN\t価格\t数量\r\n"
    "ANY_x110\tB010\t999\t0\r\n"
    "ANY_x111\tB011\t999\t1\r\n"
    "ANY_x101\tB001\t999\t1\r\n"
    "plain\tB000\t999\t1\r\n"
    "ANY_x112\tB012\t999\t0\r\n";
const std::string QUESTION = "前回はアクセス制限のため 3/5 件目で中断しました。続きから確認しますか?";
const std::string LIMIT_POPUP = "ヤフオクのアクセス制限を超えました。\n1時間ほどお待ち頂いてから再実行して下さい。";
const std::string FINISHED = "処理が終了しました。";

void waitForTheNextFileStamp() {
    const std::string stamp = formatFileStamp(std::chrono::system_clock::now());
    while (formatFileStamp(std::chrono::system_clock::now()) == stamp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// What the user is left with: the result file, the tables and every upload file by name.
struct Files {
    std::string result;
    std::string auctionIds;
    std::string asins;
    std::map<std::string, std::string> uploads;
};

Files filesNow() {
    Files files{test::readFileBytes(fs::u8path("resultsFolder/在庫管理結果.csv")),
                test::readFileBytes(fs::u8path("defFolder/オークションID.txt")),
                test::readFileBytes(fs::u8path("defFolder/ASIN.txt")),
                {}};
    for (const char* folder : {"resultsFolder", "priceFolder"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".txt")) files.uploads[name] = test::readFileBytes(entry.path());
        }
    }
    return files;
}

// The lines after their three header lines of the upload files whose names start with `stem`.
std::string uploadRows(const std::map<std::string, std::string>& uploads, const std::string& stem) {
    std::string rows;
    for (const auto& [name, bytes] : uploads) {
        if (!name.starts_with(stem)) continue;
        std::size_t start = 0;
        for (int line = 0; line < 3; ++line) start = bytes.find("\r\n", start) + 2;
        rows += bytes.substr(start);
    }
    return rows;
}

class CheckContinuation : public ::testing::Test {
protected:
    CheckContinuation() {
        work.makeSettingsFolder();
        fs::copy_file(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / fs::u8path("共通定義.txt"),
                      fs::u8path("defFolder/共通定義.txt"));
        EXPECT_FALSE(readDefFile(session).failed);
        session.stcOption.priceTable = {{1LL, 9999LL, 1.2, 30LL}};
        session.stcOption.defStopper = {{0LL, 80LL, 50LL}};
        session.stcOption.daysToShip = {2, 4, 8};
        site.addSeller({.id = "yamada"});
        for (const char* id : {"x110", "x111", "x112"}) {
            site.addItem({.auctionId = id, .sellerId = "yamada", .currentPrice = 1000});
        }
        site.addItem({.auctionId = "x101", .sellerId = "yamada", .ended = true});
        site.pointSiteAddressesHere();
        test::writeFileBytes("report.txt", REPORT);
    }

    // 読込 of `report` (when given), then 実行, then the close box; gives the messages shown.
    std::vector<std::string> run(std::optional<std::string> report, std::deque<bool> answers = {}) {
        scripted.ui.shown.clear();
        scripted.ui.answers = std::move(answers);
        scripted.ui.inventWindowSteps = {InventToolCommand::Run};
        if (report) {
            scripted.ui.chosenFiles = {(fs::current_path() / *report).string()};
            scripted.ui.inventWindowSteps.push_front(InventToolCommand::Load);
        }
        EXPECT_FALSE(inventToolMain(inventory, session, {}).failed);
        std::vector<std::string> texts;
        for (const test::Shown& shown : scripted.ui.shown) {
            if (shown.kind == "message" || shown.kind == "yesno") texts.push_back(shown.text);
        }
        return texts;
    }

    // The item pages asked for since `from`, by auction ID.
    std::vector<std::string> itemsAskedSince(std::size_t from) const {
        std::vector<std::string> items;
        const std::vector<std::string> requests = site.requests();
        for (std::size_t n = from; n < requests.size(); ++n) {
            if (requests[n].starts_with("/jp/auction/")) items.push_back(requests[n].substr(12));
        }
        return items;
    }

    // One uninterrupted run's files, then a clean folder and a fresh process state.
    Files uninterruptedFiles() {
        EXPECT_EQ(run("report.txt"), std::vector<std::string>{FINISHED});
        Files files = filesNow();
        fs::remove_all("resultsFolder");
        fs::remove_all("priceFolder");
        fs::remove(fs::u8path("defFolder/オークションID.txt"));
        fs::remove(fs::u8path("defFolder/ASIN.txt"));
        session.stcSellerInfo.clear();
        inventory = InventRun();
        return files;
    }

    // The first listing's page and its seller's page, then the second's; the third is refused.
    void stopAtTheThirdListing() {
        session.stcSellerInfo.clear();
        site.limitAccessAfter(3);
        EXPECT_EQ(run("report.txt"), (std::vector<std::string>{LIMIT_POPUP, FINISHED}));
        site.limitAccessAfter(std::nullopt);
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    test::AuctionSite site;
    Session session;
    InventRun inventory;
};

TEST_F(CheckContinuation, TakenUpItChecksTheRestAndEndsWithTheFilesOfOneRun) {
    const Files whole = uninterruptedFiles();
    stopAtTheThirdListing();
    const Files first = filesNow();
    EXPECT_TRUE(fs::exists(checkJournalPath()));

    // Loaded again in a new session, as after a restart, with upload files of another name.
    waitForTheNextFileStamp();
    inventory = InventRun();
    session.stcSellerInfo.clear();
    const std::size_t asked = site.requests().size();
    EXPECT_EQ(run("report.txt", {true}), (std::vector<std::string>{QUESTION, FINISHED}));
    EXPECT_EQ(itemsAskedSince(asked), (std::vector<std::string>{"x101", "x112"}));
    const Files second = filesNow();
    EXPECT_TRUE(test::loggedMessages().empty()) << ::testing::PrintToString(test::loggedMessages());

    EXPECT_EQ(second.result, whole.result);
    EXPECT_EQ(second.auctionIds, whole.auctionIds);
    EXPECT_EQ(second.asins, whole.asins);
    // Each part's upload files carry the listings it decided, together those of the whole run.
    std::map<std::string, std::string> secondPart = second.uploads;
    for (const auto& [name, bytes] : first.uploads) secondPart.erase(name);
    ASSERT_EQ(secondPart.size(), 2u) << "two runs within one second";
    for (const std::string stem : {"Amazon更新_", "価格改定_"}) {
        SCOPED_TRACE(stem);
        const std::string firstRows = uploadRows(first.uploads, stem);
        const std::string secondRows = uploadRows(secondPart, stem);
        EXPECT_NE(firstRows.find("ANY_x110\t"), std::string::npos) << firstRows;
        EXPECT_EQ(firstRows.find("ANY_x112\t"), std::string::npos) << firstRows;
        EXPECT_EQ(secondRows.find("ANY_x110\t"), std::string::npos) << secondRows;
        EXPECT_NE(secondRows.find("ANY_x112\t"), std::string::npos) << secondRows;
        EXPECT_EQ(firstRows + secondRows, uploadRows(whole.uploads, stem));
    }
    // A finished run forgets it.
    EXPECT_FALSE(fs::exists(checkJournalPath()));
    EXPECT_EQ(run(std::nullopt), std::vector<std::string>{FINISHED});
}

TEST_F(CheckContinuation, ItIsForgottenForNoAnotherReportOrAChangedOne) {
    const struct {
        const char* what;
        std::function<std::string()> reportToLoad;
        std::deque<bool> answers;
        bool asked;
    } cases[] = {
        {"いいえ", [] { return std::string("report.txt"); }, {false}, true},
        {"another report of the same listings",
         [] {
             test::writeFileBytes("copy.txt", REPORT);
             return std::string("copy.txt");
         },
         {true},
         false},
        {"the report changed since",
         [] {
             test::writeFileBytes("report.txt", REPORT + "\r\n");
             return std::string("report.txt");
         },
         {true},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFileBytes("report.txt", REPORT);
        stopAtTheThirdListing();
        const std::size_t asked = site.requests().size();
        std::vector<std::string> expected{FINISHED};
        if (c.asked) expected.insert(expected.begin(), QUESTION);
        EXPECT_EQ(run(c.reportToLoad(), c.answers), expected);
        EXPECT_EQ(itemsAskedSince(asked), (std::vector<std::string>{"x110", "x111", "x101", "x112"}));
        EXPECT_FALSE(fs::exists(checkJournalPath()));
        // Nothing is asked again.
        EXPECT_EQ(run("report.txt", {true}), std::vector<std::string>{FINISHED});
    }
}

TEST_F(CheckContinuation, ACancelledCheckStartsOverAtTheNextRun) {
    // Two listings decided, then Cancel (confirmed) before the third.
    scripted.ui.cancelRequests = {false, false, true};
    scripted.ui.answers = {true};
    scripted.ui.inventWindowSteps = {InventToolCommand::Load, InventToolCommand::Run};
    scripted.ui.chosenFiles = {(fs::current_path() / "report.txt").string()};
    EXPECT_FALSE(inventToolMain(inventory, session, {}).failed);
    EXPECT_FALSE(fs::exists(checkJournalPath()));
    scripted.ui.cancelRequests.clear();
    EXPECT_EQ(run("report.txt", {true}), std::vector<std::string>{FINISHED});
}

TEST_F(CheckContinuation, WithoutAReportNothingIsKept) {
    stopAtTheThirdListing();
    inventory = InventRun();
    EXPECT_EQ(run(std::nullopt), std::vector<std::string>{FINISHED});
    EXPECT_FALSE(fs::exists(checkJournalPath()));
}

TEST(ContinueQuestion, NamesTheListingAndTheirNumber) {
    EXPECT_EQ(continueQuestion(1201, 3400),
              "前回はアクセス制限のため 1201/3400 件目で中断しました。続きから確認しますか?");
}

}  // namespace
}  // namespace torineo
