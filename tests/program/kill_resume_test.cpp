// The built program, killed with SIGKILL at several points of a run and
// started again each time with "Yes" to the resume prompt, must end with the
// files of an uninterrupted run.
//
// The program is the real executable, started in the run's folder with the
// window robot preloaded as its user. The simulated sites stay in this
// process, so a kill can be timed to a request the program makes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

#include "searchrun/resume_check.h"
#include "settings/common_option.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/sample_run.h"
#include "support/logged_messages.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* FINISHED = "処理が終了しました。";

// Where to kill: the first request for an auction-site address starting with
// `auctionPath`, or the first marketplace search for `keyword`, after the
// program started.
struct KillPoint {
    std::string what;
    std::string auctionPath;
    std::string keyword;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class KillAndResume : public ::testing::Test {
protected:
    KillAndResume() {
        sites.auction.onRequest([this](const std::string& target) { killAtAuctionRequest(target); });
    }

    // The sample folder with the run's options: one result page a term, and
    // batches of two so that a term is written in more than one.
    fs::path prepareFolder(const std::string& name) {
        const fs::path folder = work.path() / name;
        test::prepareSampleRunFolder(folder, sites);
        fs::current_path(folder);
        session = Session{};
        EXPECT_FALSE(readDefFile(session).failed);
        session.stcOption.comdef.yahooEndPageNum = 1;
        session.stcOption.amazonTempFileNum = 2;
        EXPECT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        fs::current_path(work.path());
        return folder;
    }

    // Starts the program in `folder` and waits for it to end, killing it at
    // `killPoint` when given. `terms` are typed into the main window.
    test::ProgramEnd runProgram(const fs::path& folder, const std::vector<std::string>& terms,
                                const std::optional<KillPoint>& killPoint) {
        std::string typed;
        for (const std::string& term : terms) typed += term + "\n";
        test::writeFileBytes(robotLog(), "");
        const std::size_t searchesBefore = sites.marketplace.searchedKeywords().size();
        {
            std::lock_guard lock(killing);
            armed = killPoint ? killPoint->auctionPath : "";
        }
        const pid_t pid = test::startProgram(
            {TORINEO_PROGRAM,
             folder,
             {TORINEO_WINDOW_ROBOT},
             {"TORINEO_ROBOT_TERMS=" + typed, "TORINEO_ROBOT_LOG=" + robotLog().string(), "QT_QPA_PLATFORM=offscreen"},
             work.path() / "program.log"});
        program = pid;
        const test::ProgramEnd end = test::waitForProgram(pid, folder, 240s, [&] {
            if (killPoint && !killPoint->keyword.empty() && searchedSince(searchesBefore, killPoint->keyword)) {
                test::killProgram(pid);
            }
        });
        {
            std::lock_guard lock(killing);
            armed.clear();
        }
        program = 0;
        return end;
    }

    // The texts of the message boxes the last start of the program showed.
    std::vector<std::string> messages() const { return linesOf(test::readFileBytes(robotLog())); }
    std::string programLog() const { return test::readFileBytes(work.path() / "program.log"); }

    test::TempWorkDir work;
    Session session;
    test::SampleRunSites sites;

private:
    fs::path robotLog() const { return work.path() / "robot.log"; }

    bool searchedSince(std::size_t before, const std::string& keyword) const {
        const std::vector<std::string> searched = sites.marketplace.searchedKeywords();
        return std::find(searched.begin() + static_cast<long>(before), searched.end(), keyword) != searched.end();
    }

    void killAtAuctionRequest(const std::string& target) {
        std::lock_guard lock(killing);
        if (!armed.empty() && target.starts_with(armed)) {
            armed.clear();
            test::killProgram(program);
        }
    }

    std::mutex killing;
    std::string armed;
    std::atomic<pid_t> program{0};
};

TEST_F(KillAndResume, EndsWithTheFilesOfAnUninterruptedRun) {
    const fs::path whole = prepareFolder("whole");
    ASSERT_EQ(runProgram(whole, test::SAMPLE_RUN_TERMS, std::nullopt), test::ProgramEnd::Finished) << programLog();
    EXPECT_EQ(messages(), std::vector<std::string>{FINISHED});
    const test::RunOutput expected = test::runOutputIn(whole);
    ASSERT_EQ(expected.results, test::SAMPLE_RUN_RESULT_ROWS);

    const fs::path killed = prepareFolder("killed");
    const std::vector<KillPoint> killPoints{
        {"starting the first term", "/seller/yamada", ""},
        {"collecting the first page", "/jp/auction/y2", ""},
        {"matching before the first batch", "", "ノートパソコン 二"},
        {"matching after the first batch", "", "ノートパソコン 三"},
        {"starting the second term", "/search/search", ""},
        {"collecting the second term", "/jp/auction/k2", ""},
    };
    std::vector<std::string> terms = test::SAMPLE_RUN_TERMS;
    for (const KillPoint& point : killPoints) {
        ASSERT_EQ(runProgram(killed, terms, point), test::ProgramEnd::Killed) << point.what << "\n" << programLog();
        terms.clear();  // from now on the run is resumed, not typed again
    }
    ASSERT_EQ(runProgram(killed, terms, std::nullopt), test::ProgramEnd::Finished) << programLog();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(RESUME_QUESTION), FINISHED}));

    EXPECT_EQ(test::runOutputIn(killed), expected);
    EXPECT_FALSE(fs::exists(killed / "tempFolder"));
}

// A user's first start on a machine without network: no driver yet, the
// driver index out of reach. The browser comes from the system's packages,
// and so does the driver that start-up puts in place for it.
TEST_F(KillAndResume, FirstStartWithoutNetworkRunsThroughThePackagedDriver) {
    const fs::path folder = prepareFolder("fresh");
    fs::remove_all(folder / "driver");
    test::writeFileBytes(folder / "defFolder/sites.ini", sites.sitesIni() + "driver_index = http://127.0.0.1:9\n");

    ASSERT_EQ(runProgram(folder, {"yamada"}, std::nullopt), test::ProgramEnd::Finished) << programLog();

    EXPECT_EQ(messages(), std::vector<std::string>{FINISHED});
    EXPECT_FALSE(sites.marketplace.searchedKeywords().empty());
    EXPECT_EQ(test::readFileBytes(folder / "driver/chromedriver"), test::systemDriverBytes());
    fs::current_path(folder);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"Chromeドライバー更新でエラーが発生しました。"});
    fs::current_path(work.path());
}

}  // namespace
}  // namespace torineo
