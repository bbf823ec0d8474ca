// A run whose process is killed with SIGKILL at several points, and started
// again each time with "Yes" to the resume prompt, must end with the files of
// an uninterrupted run.
//
// The program runs in a child process: this test executable started again in
// the run's folder, running the whole start-up sequence (start window,
// settings from disk, search tool) with a scripted Ui. The simulated sites
// stay in this process, so a kill can be timed to a request the child makes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "app/startup.h"
#include "core/constants.h"
#include "core/state.h"
#include "runfiles/csv_records.h"
#include "settings/common_option.h"
#include "settings/def_file.h"
#include "sites/auction_site.h"
#include "sites/marketplace_site.h"
#include "sites/png_image.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The variable's value is the mode, "first" or "resume". Without it the child test skips itself,
// so an ordinary run of all tests doesn't start the program by accident.
constexpr const char* CHILD_MODE = "TORINEO_KILL_RESUME_CHILD";

// The child: one start of the program. "first" types the terms and starts the
// run; "resume" answers "Yes" to the resume prompt. Either way the main window
// is closed once the run is over.
TEST(KillResumeChild, RunsTheProgramOnce) {
    const char* mode = std::getenv(CHILD_MODE);
    if (!mode) GTEST_SKIP() << "started by KillAndResume only";
    test::ScopedScriptedUi scripted;
    scripted.ui.startAnswers = {{true, SEARCH_TOOL_KIND}};
    if (std::string(mode) == "first") {
        // Each step types one term and presses Add. The lambda runs later, inside runStartup, so
        // it holds its own copy of the pointer, which refers to a string literal and stays valid.
        for (const char* term : {"yamada", "カメラ"}) {
            scripted.ui.mainWindowSteps.push_back(
                {[term](test::ScriptedMainWindowScreen& screen) { screen.editText = term; }, SearchMainCommand::Add});
        }
        scripted.ui.mainWindowSteps.push_back({{}, SearchMainCommand::Extract});
    } else {
        scripted.ui.answers = {true};
    }
    runStartup();
    std::vector<std::string> popups;
    for (const auto& shown : scripted.ui.shownOf("message")) popups.push_back(shown.text);
    // One closing message and no other popup is expected. A mismatch makes this process exit
    // non-zero, which runChild reports as Failed.
    EXPECT_EQ(popups, std::vector<std::string>{"処理が終了しました。"});
}

// "status:auctionID" of every row of the search result file.
std::vector<std::string> resultRows(const fs::path& folder) {
    std::vector<std::string> rows;
    const fs::path file = folder / fs::u8path("resultsFolder/検索結果.csv");
    if (!fs::exists(file)) return rows;
    const std::vector<CsvRecord> records = readCsvRecords(test::readFileBytes(file));
    // Row 0 is the header. A row with status 7 and ID y1 gives "7:y1"; an empty status gives
    // ":y2", an empty ID gives "22:".
    for (std::size_t i = 1; i < records.size(); ++i) rows.push_back(records[i].fields[0] + ":" + records[i].fields[20]);
    return rows;
}

// Returns the bytes of the first file whose name begins with `stem`, since the rest of the name
// isn't fixed. Directory order is unspecified, so at most one file per stem should exist. A
// missing folder and a folder without a match both give an empty string.
std::string fileStartingWith(const fs::path& folder, const std::string& stem) {
    if (!fs::exists(folder)) return "";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(stem)) return test::readFileBytes(entry.path());
    }
    return "";
}

// What two runs must have in common. The defaulted comparison takes the last three members byte
// for byte, but the results only by status and auction ID.
struct RunOutput {
    std::vector<std::string> results;
    std::string newListing;
    std::string priceRule;
    std::string auctionIds;
    bool operator==(const RunOutput&) const = default;
};

RunOutput outputIn(const fs::path& folder) {
    return {resultRows(folder), fileStartingWith(folder / "resultsFolder", "Amazon新規_"),
            fileStartingWith(folder / "priceFolder", "価格改定_"),
            test::readFileBytes(folder / fs::u8path("defFolder/オークションID.txt"))};
}

// Finished means exit code 0, Failed any other exit code, Killed an end by a signal.
enum class ChildEnd { Finished, Failed, Killed };

// Where to kill: the first item page of an auction asked for, or the first
// marketplace search for a keyword, after the child started.
struct KillPoint {
    std::string what;
    std::string auctionId;  // empty: a marketplace keyword
    std::string keyword;
};

// Both simulated sites live as long as the fixture, so their request history spans all child runs.
// A test calls prepareFolder once per folder, then runChild as often as needed. The fields `armed`
// and `child` link the site's request handler to the run in progress.
class KillAndResume : public ::testing::Test {
protected:
    KillAndResume() {
        auction.addSeller({.id = "yamada"});
        auction.addSeller({.id = "suzuki"});
        addItem({.auctionId = "y1", .sellerId = "yamada", .title = "ノートパソコン 一"}, 1);
        addItem({.auctionId = "y2", .sellerId = "yamada", .title = "ノートパソコン 二"}, 2);
        addItem({.auctionId = "y3", .sellerId = "yamada", .title = "ノートパソコン 三"}, 3);
        addItem({.auctionId = "y4", .sellerId = "yamada", .title = "ノートパソコン 四", .currentPrice = 500}, 4);
        addItem({.auctionId = "k1", .sellerId = "suzuki", .title = "デジタルカメラ"}, 5);
        addItem({.auctionId = "k2", .sellerId = "suzuki", .title = "フィルムカメラ"}, 6);
        // The copy shows scene 1, the same as y1's picture but in another size and format, so y1
        // has a match to find. Scene 40 in the other image differs from the scenes of y2 and y3.
        marketplace.setImage("/images/I/copy.png",
                             test::makePng(600, 600, test::drawn(test::productScene(1), 600, 600)));
        marketplace.setImage("/images/I/other.jpg",
                             test::makeJpeg(300, 300, test::drawn(test::productScene(40), 300, 300)));
        marketplace.setResults("ノートパソコン 一",
                               {{{.title = "同じ", .link = "/dp/B0SAME0001", .imagePath = "/images/I/copy.png"}}});
        marketplace.setResults("ノートパソコン 二",
                               {{{.title = "別物", .link = "/dp/B0OTHER001", .imagePath = "/images/I/other.jpg"}}});
        marketplace.setResults("ノートパソコン 三",
                               {{{.title = "別物", .link = "/dp/B0OTHER002", .imagePath = "/images/I/other.jpg"}}});
        auction.onRequest([this](const std::string& target) { killAtAuctionRequest(target); });
    }

    // The scene number decides the picture: y1 gets scene 1 under /img/y1.jpg. The item is moved
    // into the site last, because its ID and picture list are still needed before that.
    void addItem(test::AuctionItem item, unsigned scene) {
        const std::string path = "/img/" + item.auctionId + ".jpg";
        auction.addFile(path, test::makeJpeg(400, 400, test::drawn(test::productScene(scene), 400, 400)), "image/jpeg");
        item.pictures = {auction.siteUrl() + path};
        auction.addItem(std::move(item));
    }

    // A working folder as a user would have it: default settings with the
    // run's options, the sites pointed here, a driver, k2 taken up before.
    fs::path prepareFolder(const std::string& name) {
        const fs::path folder = work.path() / name;
        fs::create_directories(folder / "driver");
        fs::copy(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder", folder / "defFolder");
        fs::create_symlink("/usr/bin/chromedriver", folder / "driver/chromedriver");
        // Emptied so that no word in the default tables can rule out one of the test's items.
        for (const char* table :
             {"ブラックリスト1.txt", "ブラックリスト2.txt", "ブラックリスト3.txt", "除外キーワード.txt"}) {
            test::writeFileBytes(folder / "defFolder" / fs::u8path(table), "");
        }
        test::writeFileBytes(folder / fs::u8path("defFolder/オークションID.txt"), "k2\r\n");
        test::writeFileBytes(folder / "defFolder/sites.ini", "auction = " + auction.siteUrl() +
                                                                 "\nauction_item = " + auction.itemHostUrl() +
                                                                 "\nmarketplace = " + marketplace.address() + "\n");
        // The settings functions take no folder and work in the current directory, so it is
        // switched for their sake. The state reset keeps options of a folder prepared earlier out
        // of this one.
        fs::current_path(folder);
        resetState();
        EXPECT_FALSE(readDefFile().failed);
        stcOption.comdef.yahooEndPageNum = 1;
        // With batches of two, the search for the third item comes after the first batch is
        // complete. Two of the kill points rely on that.
        stcOption.amazonTempFileNum = 2;
        EXPECT_FALSE(writeCommonOption().failed);
        // Back to the parent folder, where the tests read child.log by its relative name.
        fs::current_path(work.path());
        return folder;
    }

    // Starts the program in `folder` and waits for it to end, killing it at
    // `killPoint` when given.
    ChildEnd runChild(const fs::path& folder, const std::string& mode, const std::optional<KillPoint>& killPoint) {
        // An absolute path is needed because the child changes its directory before it executes
        // the file.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string filter = "--gtest_filter=KillResumeChild.RunsTheProgramOnce";
        std::vector<std::string> environment{std::string(CHILD_MODE) + "=" + mode, "QT_QPA_PLATFORM=offscreen"};
        for (char** entry = environ; *entry; ++entry) {
            // An inherited mode entry is dropped, so the child can't see two values for it.
            if (!std::string(*entry).starts_with(CHILD_MODE)) environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        // The pointers stay valid only while `environment` isn't changed again. Both arrays are
        // built before the fork, since the child of a process with several threads may make only
        // async-signal-safe calls until it executes the new program.
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
        const int log = ::open((work.path() / "child.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);

        // The site's list of searches keeps growing over the runs. Remembering its length stops a
        // search made by an earlier child from triggering this kill.
        const std::size_t searchesBefore = marketplace.searchedKeywords().size();
        {
            // Armed before the fork, so the trigger is in place by the time the child sends its
            // first request.
            std::lock_guard lock(killing);
            armed = killPoint ? killPoint->auctionId : "";
        }
        // The child leads a process group of its own, so one signal reaches its whole group and
        // not this test. Both sides call setpgid, because either may run first. Exit code 127
        // stands for a failed chdir or execve and ends up as Failed.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execve(self.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(log);
        ::setpgid(pid, pid);
        child = pid;

        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 240s;
        // Polling without blocking leaves room to watch for the keyword and the deadline. An
        // auction kill doesn't wait for this loop; it comes from the request handler.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (killPoint && !killPoint->keyword.empty() && searchedSince(searchesBefore, killPoint->keyword)) {
                killChild();
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the program did not end";
                killChild();
            }
            std::this_thread::sleep_for(5ms);
        }
        {
            // If the auction was never asked for, the trigger is still set and must not outlast
            // this run.
            std::lock_guard lock(killing);
            armed.clear();
        }
        // The leader has been reaped, but others of its group may still run. Only after this is
        // `child` set to zero, which turns killChild into a no-op.
        killChild();
        child = 0;
        killLeftovers(folder);
        if (WIFSIGNALED(status)) return ChildEnd::Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Finished : ChildEnd::Failed;
    }

    // Looks only at searches from index `before` on: with 3, the fourth is the first one checked.
    // The list is fetched once, so both iterators belong to the same vector.
    bool searchedSince(std::size_t before, const std::string& keyword) const {
        const std::vector<std::string> searched = marketplace.searchedKeywords();
        return std::find(searched.begin() + static_cast<long>(before), searched.end(), keyword) != searched.end();
    }

    // Disarming before the kill limits it to one per run. The ID is compared as a prefix, so no
    // test ID may begin with another one.
    void killAtAuctionRequest(const std::string& target) {
        std::lock_guard lock(killing);
        if (!armed.empty() && target.starts_with("/jp/auction/" + armed)) {
            armed.clear();
            killChild();
        }
    }

    // A killed program leaves its browser driver and browser behind, in
    // process groups of their own: they are found by their working folder.
    static void killLeftovers(const fs::path& folder) {
        // One pass may miss a process that is just being started, so the scan repeats until a pass
        // finds none, for 100 rounds with 20 ms pauses between them.
        for (int round = 0; round < 100; ++round) {
            bool found = false;
            for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
                const std::string name = entry.path().filename().string();
                if (name.find_first_not_of("0123456789") != std::string::npos) continue;
                std::error_code error;
                const fs::path cwd = fs::read_symlink(entry.path() / "cwd", error);
                // A process can vanish during the scan, or its folder may be unreadable; both are
                // skipped.
                if (error || !cwd.string().starts_with(folder.string())) continue;
                std::ifstream stat(entry.path() / "stat");
                std::string pid, command, state;
                // State Z is a process already dead but not yet reaped. Counting it would keep the
                // loop going for nothing.
                if (!(stat >> pid >> command >> state) || state == "Z") continue;
                found = true;
                const pid_t process = std::stoi(name);
                const pid_t group = ::getpgid(process);
                // A failed getpgid gives -1, and negating 1 would address every process that may
                // be signalled, so both are excluded. The test's own group is spared too.
                if (group > 1 && group != ::getpgrp()) ::kill(-group, SIGKILL);
                ::kill(process, SIGKILL);
            }
            if (!found) return;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "processes of the program outlived it";
    }

    // Reads `child` once, so the value checked is the value used. Zero must not get through: kill
    // would then signal the caller's own group.
    void killChild() {
        const pid_t group = child;
        if (group <= 0) return;
        ::kill(-group, SIGKILL);
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    test::AuctionSite auction;
    test::MarketplaceSite marketplace;
    std::mutex killing;
    // Auction ID whose item page triggers the kill, empty when none is awaited; guarded by
    // `killing`.
    std::string armed;
    // Process group of the running child, or 0. Atomic because the request handler reads it while
    // runChild writes it.
    std::atomic<pid_t> child{0};
};

TEST_F(KillAndResume, EndsWithTheFilesOfAnUninterruptedRun) {
    const fs::path whole = prepareFolder("whole");
    ASSERT_EQ(runChild(whole, "first", std::nullopt), ChildEnd::Finished) << test::readFileBytes("child.log");
    const RunOutput expected = outputIn(whole);
    // Pinning the rows keeps two equally wrong runs from passing as equal. Four rows belong to the
    // first term, two to the second.
    ASSERT_EQ(expected.results, (std::vector<std::string>{"7:y1", ":y2", ":y3", "22:", ":k1", "19:k2"}));

    const fs::path killed = prepareFolder("killed");
    // Listed in the order a run reaches them, since each start continues where the previous kill
    // left off. A point that is never reached lets the child finish, and the Killed assertion
    // fails.
    const std::vector<KillPoint> killPoints{
        {"collecting the first page", "y2", ""},
        {"matching before the first batch", "", "ノートパソコン 二"},
        {"matching after the first batch", "", "ノートパソコン 三"},
        {"collecting the second term", "k2", ""},
    };
    std::string mode = "first";
    for (const KillPoint& point : killPoints) {
        ASSERT_EQ(runChild(killed, mode, point), ChildEnd::Killed) << point.what;
        mode = "resume";
    }
    ASSERT_EQ(runChild(killed, mode, std::nullopt), ChildEnd::Finished) << test::readFileBytes("child.log");

    EXPECT_EQ(outputIn(killed), expected);
    // The completed run must also have removed the intermediate files that the resumes depended
    // on.
    EXPECT_FALSE(fs::exists(killed / "tempFolder"));
}

}  // namespace
}  // namespace torineo
