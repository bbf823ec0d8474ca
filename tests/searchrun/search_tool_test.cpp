// Whole runs of the search tool: terms typed in the (scripted) main window,
// collected from the simulated auction site and matched over real Chromium
// against the simulated marketplace. Browser starts are slow: the runs stay
// small and few.

#include "searchrun/search_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "auction/search_address.h"
#include "core/site_addresses.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/sample_run.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::ScriptedMainWindowScreen;
using test::ScriptedMainWindowStep;

const fs::path RESULT_FILE = fs::u8path("resultsFolder/検索結果.csv");

ScriptedMainWindowStep typeAndGive(const std::string& text, SearchMainCommand command) {
    return {[text](ScriptedMainWindowScreen& screen) { screen.editText = text; }, command};
}

class SearchTool : public ::testing::Test {
protected:
    SearchTool() { prepareFolder(); }

    void prepareFolder() const {
        test::prepareSampleRunFolder(fs::current_path(), sites);
        loadSiteAddresses();
    }

    // What start-up loads before the tool, with the run's options.
    void loadSettings() {
        // The main window saves the options the run used, which the settings
        // files need not accept (no wait between network tries): start from
        // the defaults each time.
        fs::copy_file(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder" / fs::u8path("共通定義.txt"),
                      fs::u8path("defFolder/共通定義.txt"), fs::copy_options::overwrite_existing);
        ASSERT_FALSE(readDefFile(session).failed);
        session.stcOption.comdef.yahooEndPageNum = 1;
        session.stcOption.amazonTempFileNum = 4;
        session.stcOption.networkErrRetryCount = 1;
        session.stcOption.networkErrRetryTime = 0;
    }

    void typeTermsAndExtract() {
        scripted.ui.mainWindowSteps.clear();
        for (const std::string& term : test::SAMPLE_RUN_TERMS) {
            scripted.ui.mainWindowSteps.push_back(typeAndGive(term, SearchMainCommand::Add));
        }
        scripted.ui.mainWindowSteps.push_back({{}, SearchMainCommand::Extract});
    }

    std::vector<std::string> popups() const {
        std::vector<std::string> texts;
        for (const auto& shown : scripted.ui.shownOf("message")) texts.push_back(shown.text);
        return texts;
    }

    test::TempWorkDir work;
    Session session;
    test::ScopedScriptedUi scripted;
    test::SampleRunSites sites;
};

// One test for the uninterrupted run and its resumed twin keeps the number
// of browser starts down; the twin must give the same files.
TEST_F(SearchTool, RunFromTheMainWindowAndTheSameRunResumedAfterACancel) {
    loadSettings();
    typeTermsAndExtract();

    const SearchToolResult whole = searchToolMain(session);

    ASSERT_FALSE(whole.failed) << ::testing::PrintToString(test::loggedMessages());
    EXPECT_FALSE(whole.exitFlag);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が終了しました。"});
    EXPECT_EQ(scripted.ui.shownOf("mainwindow").size(), 2u);
    EXPECT_EQ(scripted.ui.mainWindow.terms, test::SAMPLE_RUN_TERMS);
    const test::RunOutput expected = test::runOutputIn(work.path());
    EXPECT_EQ(expected.results, test::SAMPLE_RUN_RESULT_ROWS);
    EXPECT_NE(expected.newListing.find("ANY_y2\t"), std::string::npos);
    EXPECT_NE(expected.newListing.find("ANY_k1\t"), std::string::npos);
    EXPECT_EQ(expected.newListing.find("ANY_y1\t"), std::string::npos);
    EXPECT_FALSE(fs::exists("tempFolder"));
    EXPECT_FALSE(fs::exists("picFolder"));
    EXPECT_TRUE(session.stcAuctionIdTable.contains("y2"));
    EXPECT_TRUE(session.stcAuctionIdTable.contains("k1"));
    EXPECT_FALSE(session.stcAuctionIdTable.contains("y1"));
    EXPECT_TRUE(test::loggedMessages().empty());

    // The same run elsewhere, cancelled while y3 is matched, before the
    // term's one batch was written.
    test::TempWorkDir again;
    session = Session{};  // a new process in another folder
    prepareFolder();
    scripted.ui.shown.clear();
    loadSettings();
    typeTermsAndExtract();
    // Four entries of the seller's page, then one result block each for y1 and y2.
    scripted.ui.cancelRequests = {false, false, false, false, false, false, true};
    scripted.ui.answers = {true};

    const SearchToolResult cancelled = searchToolMain(session);

    ASSERT_FALSE(cancelled.failed);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が中断されました。"});
    EXPECT_FALSE(fs::exists(RESULT_FILE));
    EXPECT_TRUE(fs::exists("tempFolder"));
    // Dropped at matching, y1 and y3 (cut off before any rate) give their
    // auctions back at once; the resume takes y3 up again from the saved page.
    // y2 keeps its auction in memory only: its batch was never written.
    EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/オークションID.txt")), "k2\r\n");
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"k2", "y2"}));

    scripted.ui.shown.clear();
    session = Session{};
    loadSettings();
    scripted.ui.answers = {true};

    const SearchToolResult resumed = searchToolMain(session);

    ASSERT_FALSE(resumed.failed) << ::testing::PrintToString(test::loggedMessages());
    ASSERT_EQ(scripted.ui.shownOf("yesno").size(), 1u);
    EXPECT_EQ(popups(), std::vector<std::string>{"処理が終了しました。"});
    EXPECT_EQ(test::runOutputIn(again.path()), expected);
    EXPECT_TRUE(test::loggedMessages().empty());
}

// The auction-ID table is read again when "抽出" prepares the run. When that
// fails the run must not start: with the table empty, auctions already listed
// would be listed again and the table saved over the file it could not read.
TEST_F(SearchTool, RunStopsBeforeFetchingWhenItsPreparationFails) {
    loadSettings();
    const fs::path table = fs::u8path("defFolder/オークションID.txt");
    const std::string undecodable = test::undecodableBytes();
    test::writeFileBytes(table, undecodable);
    typeTermsAndExtract();

    const SearchToolResult result = searchToolMain(session);

    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(popups().empty());  // start-up shows the failure
    EXPECT_EQ(test::readFileBytes(table), undecodable);
    EXPECT_FALSE(fs::exists(RESULT_FILE));
    EXPECT_FALSE(fs::exists("tempFolder"));
    EXPECT_EQ(test::loggedMessages().size(), 1u);
}

}  // namespace
}  // namespace torineo
