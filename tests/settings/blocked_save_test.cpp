// Every file the program rewrites whole, saved when the disk is full or the
// file is read-only: the old content stays whole, no temporary file is left,
// and the failure is logged once, naming the file.
//
// A full disk is a file-size limit on a child process (writes past it fail
// with EFBIG, as on a full disk they fail with ENOSPC), so the test needs no
// special file system and runs as root as well.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/constants.h"
#include "records/exec_info.h"
#include "settings/common_option.h"
#include "settings/define_ini.h"
#include "settings/session.h"
#include "settings/table_files.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

constexpr rlim_t SIZE_LIMIT = 64 * 1024;  // room for the error log, not for the new content
constexpr std::size_t LARGE = 100 * 1024;
constexpr std::string_view OLD_CONTENT = "old\r\n";

enum class Blocker { FullDisk, ReadOnly };

struct Save {
    const char* name;
    fs::path file;
    // Fills the state with more than the size limit and saves it; true when
    // the save reported a failure.
    std::function<bool()> save;
};

std::vector<std::string> manyEntries() { return std::vector<std::string>(LARGE / 8, "x1234567"); }

std::vector<Save> saves() {
    std::vector<Save> all = {
        {"define", fs::u8path("defFolder/define.ini"),
         [] {
             Session session;
             session.stcDefineIni.searchToolFolder = std::string(LARGE, 'a');
             return writeDefineIni(session.stcDefineIni).failed;
         }},
        {"options", fs::u8path("defFolder/共通定義.txt"),
         [] {
             Session session;
             session.stcOption.yahooComment = std::vector<std::string>(6, std::string(LARGE / 6 + 1, 'c'));
             return writeCommonOption(session.stcOption, session.stcYahooStopNo).failed;
         }},
        {"records", fs::u8path("resultsFolder/実行結果.csv"),
         [] {
             execInfo_Ty record;
             record.getInfo = std::string(LARGE, 'k');
             return writeExecResult({record}).failed;
         }},
    };
    for (std::string_view table :
         {BLACKLIST1_NAME, BLACKLIST2_NAME, BLACKLIST3_NAME, DESKEYWORD_NAME, AUCTIONID_NAME, ASIN_NAME}) {
        all.push_back({"table", fs::u8path("defFolder/" + std::string(table)),
                       [table] { return writeListTable(table, manyEntries()).failed; }});
    }
    return all;
}

struct BlockedSave {
    Blocker blocker;
    std::size_t save;
};

class BlockedSaves : public ::testing::TestWithParam<BlockedSave> {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

// Runs the save in a child process (the size limit must not reach this one);
// the child's exit code says whether the save reported its failure.
bool saveFailsInChild(const Save& save, Blocker blocker) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (blocker == Blocker::FullDisk) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{SIZE_LIMIT, SIZE_LIMIT};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        }
        ::_exit(save.save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(BlockedSaves, KeepTheOldFileWholeAndLogTheFailureOnce) {
    const Save save = saves().at(GetParam().save);
    fs::create_directories(save.file.parent_path());
    test::writeFileBytes(save.file, std::string(OLD_CONTENT));
    if (GetParam().blocker == Blocker::ReadOnly) {
        fs::permissions(save.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    EXPECT_TRUE(saveFailsInChild(save, GetParam().blocker));
    EXPECT_EQ(test::readFileBytes(save.file), OLD_CONTENT);
    EXPECT_FALSE(fs::exists(fs::path(save.file) += ".saving"));
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
    EXPECT_NE(test::readFileBytes("logFolder/errFile.csv").find(save.file.filename().string()), std::string::npos);
    EXPECT_TRUE(scripted.ui.shown.empty());  // nobody holds the file: no popup to close it
}

std::vector<BlockedSave> everySave() {
    std::vector<BlockedSave> cases;
    for (const Blocker blocker : {Blocker::FullDisk, Blocker::ReadOnly}) {
        for (std::size_t i = 0; i < saves().size(); ++i) cases.push_back({blocker, i});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRewrittenFile, BlockedSaves, ::testing::ValuesIn(everySave()), [](const auto& info) {
    const Save save = saves().at(info.param.save);
    return std::string(info.param.blocker == Blocker::FullDisk ? "FullDisk_" : "ReadOnly_") + save.name +
           std::to_string(info.param.save);
});

}  // namespace
}  // namespace torineo
