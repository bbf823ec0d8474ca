// Preparing a run when "抽出" is pressed: fresh records for the terms, the
// auction-ID table from its file, the previous run's files gone.

#include <gtest/gtest.h>

#include <filesystem>

#include "searchrun/search_run.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/run_files.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::itemOf;
using test::readFileBytes;
using test::writeFileBytes;

const fs::path TABLE = fs::u8path("defFolder/オークションID.txt");
const fs::path RECORD = fs::u8path("resultsFolder/実行結果.csv");
const fs::path SEARCH_RESULT = fs::u8path("resultsFolder/検索結果.csv");
const fs::path NEW_LISTING = fs::u8path("resultsFolder/Amazon新規_20240506070809.txt");

class RunPreparation : public ::testing::Test {
protected:
    RunPreparation() {
        work.makeSettingsFolder();
        fs::create_directories("resultsFolder");
        session.stcOption.comdef.yahooStartPageNum = 2;
        session.stcOption.comdef.yahooEndPageNum = 4;
        run.stcGetInfo = {"t1", "t2"};
        run.stcExecInfo = {{"old", 1, 1, std::nullopt, std::nullopt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
        // B0 came from an earlier run; the last run took up C1, C2 and C3.
        writeFileBytes(TABLE, "B0\r\nC1\r\nC2\r\nC3\r\n");
        writeFileBytes(RECORD, "x");
        writeFileBytes(NEW_LISTING, "x");
    }

    test::TempWorkDir work;
    Session session;
    SearchRunLists run;
};

TEST_F(RunPreparation, RecordsOneFreshRecordPerTermAndRemovesTheLastRunsFiles) {
    test::writeSearchResult({itemOf("C1", std::nullopt)});

    ASSERT_FALSE(initExecInfo(run, session).failed);

    ASSERT_EQ(run.stcExecInfo.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const execInfo_Ty& record = run.stcExecInfo[i];
        EXPECT_EQ(record.getInfo, run.stcGetInfo[i]);
        EXPECT_EQ(record.startYahooPage, 2);
        EXPECT_EQ(record.endYahooPage, 4);
        EXPECT_EQ(record.exitYahooPage, 1);
        EXPECT_EQ(record.startDateTime, std::nullopt);
        EXPECT_EQ(record.allResultRow, 0);
    }
    EXPECT_FALSE(fs::exists(RECORD));
    EXPECT_FALSE(fs::exists(SEARCH_RESULT));
    EXPECT_TRUE(fs::exists(NEW_LISTING));
    // A finished run left no auction file: the table is as its file says.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"B0", "C1", "C2", "C3"}));
    EXPECT_EQ(readFileBytes(TABLE), "B0\r\nC1\r\nC2\r\nC3\r\n");
}

// The last run was cancelled in its term with C1, C2 and C3: C1 reached the
// listing files, C2 and C3 did not. Its files stay with the user, but its
// unlisted candidates must not count as listed in the new run.
TEST_F(RunPreparation, ANewRunOverACancelledOneFreesItsUnlistedCandidates) {
    test::writeSearchResult({itemOf("C1", std::nullopt)});
    test::writeAuctionTemp(
        {itemOf("C1", std::nullopt), itemOf("B0", 19), itemOf("C2", std::nullopt), itemOf("C3", std::nullopt)});

    ASSERT_FALSE(initExecInfo(run, session).failed);

    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"B0", "C1"}));
    EXPECT_EQ(readFileBytes(TABLE), "B0\r\nC1\r\n");
    EXPECT_FALSE(fs::exists("tempFolder"));
    EXPECT_TRUE(fs::exists(NEW_LISTING));
    EXPECT_TRUE(test::loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
