// The built program's inventory tool by its stand-in user: a report loaded
// stays through a switch to the search tool and back, and a cancel while an
// item page trickles in ends the check at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "sites/sample_run.h"
#include "support/local_server.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string REPORT = "出品者SKU\tASIN\t価格\t数量\r\nANY_x1\tB1\t1000\t0\r\n";
const std::string TO_INVENTORY = "在庫管理ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";
const std::string TO_SEARCH = "検索ツールに切り替えようとしています。 切り替えてもよろしいですか?\n";

class InventoryProgram : public ::testing::Test {
protected:
    InventoryProgram() {
        test::prepareSampleRunFolder(folder, sites);
        test::writeFileBytes(work.path() / "report.txt", REPORT);
        test::writeFileBytes(robotLog, "");
    }

    // Starts in the search tool (the start window's first choice) and waits for the end.
    test::ProgramEnd runProgram(std::vector<std::string> environment, std::chrono::seconds limit) {
        environment.insert(environment.end(), {"TORINEO_ROBOT_REPORT=" + (work.path() / "report.txt").string(),
                                               "TORINEO_ROBOT_LIST_ROWS=1", "TORINEO_ROBOT_LOG=" + robotLog.string(),
                                               "QT_QPA_PLATFORM=offscreen"});
        const pid_t pid = test::startProgram(
            {TORINEO_PROGRAM, folder, {TORINEO_WINDOW_ROBOT}, environment, work.path() / "program.log"});
        return test::waitForProgram(pid, folder, limit);
    }

    std::string programLog() const { return test::readFileBytes(work.path() / "program.log"); }

    test::TempWorkDir work;
    test::SampleRunSites sites;
    const fs::path folder = work.path() / "program";
    const fs::path robotLog = work.path() / "robot.log";
};

TEST_F(InventoryProgram, LoadedReportIsShownAgainAfterASwitchAwayAndBack) {
    // Search → inventory (load) → search → inventory, then closed.
    ASSERT_EQ(runProgram({"TORINEO_ROBOT_SWITCHES=3"}, 120s), test::ProgramEnd::Finished) << programLog();
    EXPECT_EQ(test::readFileBytes(robotLog),
              TO_INVENTORY + "一覧: 1 ANY_x1\n" + TO_SEARCH + TO_INVENTORY + "一覧: 1 ANY_x1\n");
    EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv"));
}

TEST_F(InventoryProgram, CancelWhileAPageTricklesEndsTheCheckAtOnce) {
    // An item host whose page never ends: without a cancel that reaches the
    // transfer, the check would wait for the page's deadline of a minute.
    std::atomic<bool> stop = false;
    std::atomic<int> requests = 0;
    std::atomic<std::chrono::steady_clock::rep> asked = 0;
    test::LocalServer itemHost;
    itemHost.routes().Get(R"(/jp/auction/.*)", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        asked = std::chrono::steady_clock::now().time_since_epoch().count();
        response.set_chunked_content_provider("text/html", [&](std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(200ms);
            return !stop && sink.write("<p>", 3);
        });
    });
    itemHost.start();
    test::writeFileBytes(folder / "defFolder/sites.ini", "auction = " + sites.auction.siteUrl() +
                                                             "\nauction_item = " + itemHost.baseUrl() +
                                                             "\nmarketplace = " + sites.marketplace.address() +
                                                             "\ndriver_index = " + sites.driver.address() + "\n");

    const test::ProgramEnd end =
        runProgram({"TORINEO_ROBOT_SWITCHES=1", "TORINEO_ROBOT_RUN=1", "TORINEO_ROBOT_CANCEL_AFTER_MS=1500"}, 120s);
    const std::chrono::steady_clock::time_point ended = std::chrono::steady_clock::now();
    stop = true;
    ASSERT_EQ(end, test::ProgramEnd::Finished) << programLog();
    ASSERT_EQ(requests, 1);
    // From the page asked for to the program's end: the cancel 1.5 s in, its
    // question, the window again, the close. Generous, whatever the machine's
    // load: far below the page's deadline of a minute.
    const std::chrono::steady_clock::time_point pageAsked{std::chrono::steady_clock::duration(asked.load())};
    EXPECT_LT(ended - pageAsked, 20s);
    // The cancel was asked and confirmed; the window came back as it was; no file was written.
    EXPECT_EQ(test::readFileBytes(robotLog),
              TO_INVENTORY + "一覧: 1 ANY_x1\n本当に中断してもよろしいですか?\n一覧: 1 ANY_x1\n");
    EXPECT_FALSE(fs::exists(folder / fs::u8path("resultsFolder/在庫管理結果.csv")));
    EXPECT_FALSE(fs::exists(folder / "logFolder/errFile.csv"));
}

}  // namespace
}  // namespace torineo
