// Files another program holds open: every writer waits behind popup 7 until
// the file is let go, then writes; removing a held file fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/folders.h"
#include "core/paths.h"
#include "records/exec_info.h"
#include "settings/common_option.h"
#include "settings/session.h"
#include "settings/table_files.h"
#include "support/held_file.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;

// One writer with what is expected of it, so that a single loop can put them all through the same
// wait.
struct HeldWriterCase {
    std::string name;
    fs::path file;
    // Runs while the file is held, so it returns only after the popup handler has released the
    // file.
    std::function<void()> write;
    int popupsBeforeRelease;  // the user closes popup 7 this often before closing the file
    std::string popupText;
    // A test on the bytes instead of a fixed text, because the log and the run record are compared
    // only in part.
    std::function<bool(const std::string&)> writtenAfterRelease;
};

// The popup shows the path with a leading "./", which the path used to open the file does not
// have.
std::string popupSevenFor(const std::string& shownPath) {
    return shownPath + "が既にオープンされている可能性があります。\n閉じて下さい。";
}

// The error log case lets the user close the popup twice. After the first time the file is still
// held, so the popup has to come back instead of the writer giving up.
std::vector<HeldWriterCase> heldWriterCases() {
    return {
        {"common options", fs::u8path("defFolder/共通定義.txt"),
         [] {
             // A fresh Session has no optional values set, so the result matches the fixture that
             // holds only the driver values.
             const Session defaults;
             ASSERT_FALSE(writeCommonOption(defaults.stcOption, defaults.stcYahooStopNo).failed);
         },
         1, popupSevenFor("./defFolder/共通定義.txt"),
         [](const std::string& bytes) {
             return bytes == readFileBytes(test::fixturePath("settings/common_option_drivers_only.txt"));
         }},
        {"list table", fs::u8path("defFolder/" + std::string(AUCTIONID_NAME)),
         [] { ASSERT_FALSE(writeListTable(AUCTIONID_NAME, {"x1"}).failed); }, 1,
         popupSevenFor("./defFolder/" + std::string(AUCTIONID_NAME)),
         [](const std::string& bytes) { return bytes == "x1\r\n"; }},
        {"run record", fs::u8path("resultsFolder/実行結果.csv"),
         [] { ASSERT_FALSE(writeExecResult({execInfo_Ty{}}).failed); }, 1,
         popupSevenFor("./resultsFolder/実行結果.csv"),
         [](const std::string& bytes) {
             // Checks the two ends: the byte-order mark with the first heading, and a last row
             // whose final cell is empty because the record holds no values.
             return bytes.starts_with("\xEF\xBB\xBF取得情報,") && bytes.ends_with(",\r\n");
         }},
        {"error log", fs::u8path("logFolder/errFile.csv"), [] { outputErrorLog(91, "after the wait", std::nullopt); },
         2, popupSevenFor("./logFolder/errFile.csv"),
         [](const std::string& bytes) { return bytes.find(",after the wait\r\n") != std::string::npos; }},
    };
}

TEST(HeldFiles, EveryWriterWaitsBehindPopupSevenUntilTheFileIsLetGo) {
    for (const HeldWriterCase& writer : heldWriterCases()) {
        SCOPED_TRACE(writer.name);
        // Built anew in each pass, so no file or popup from one writer reaches the next.
        test::TempWorkDir work;
        work.makeSettingsFolder();
        test::ScopedScriptedUi scripted;
        fs::create_directories(writer.file.parent_path());
        // The file has to exist before it can be held. It starts empty, so bytes found later come
        // from the writer.
        test::writeFileBytes(writer.file, "");
        test::holdFile(writer.file);
        int popups = 0;
        // Has to be in place before the write starts. The handler runs inside that call and is
        // what lets the file go: with a count of 2, the first popup leaves it held and the second
        // frees it.
        scripted.ui.onMessage = [&](const test::Shown&) {
            if (++popups == writer.popupsBeforeRelease) test::releaseFile(writer.file);
        };
        writer.write();
        // The exact number matters: fewer popups would mean that the writer did not wait, more
        // that it kept asking after the release.
        ASSERT_EQ(scripted.ui.shown.size(), static_cast<std::size_t>(writer.popupsBeforeRelease));
        for (const test::Shown& shown : scripted.ui.shown) {
            EXPECT_EQ(shown.title, "確認");
            EXPECT_EQ(shown.text, writer.popupText);
        }
        EXPECT_TRUE(writer.writtenAfterRelease(readFileBytes(writer.file))) << readFileBytes(writer.file);
    }
}

TEST(HeldFiles, AFolderHoldingAHeldFileCannotBeDeleted) {
    test::TempWorkDir work;
    const fs::path folder = work.path() / toPath("作業フォルダ");
    fs::create_directory(folder);
    test::writeFileBytes(folder / "held.csv", "x");
    test::holdFile(folder / "held.csv");
    // The error reaches the caller as an exception; no popup is offered here, unlike for the
    // writers.
    EXPECT_THROW(deleteFolder(fromPath(folder)), fs::filesystem_error);
    // Let go before the test ends, so the hold does not outlast the folder it lies in.
    test::releaseFile(folder / "held.csv");
    EXPECT_TRUE(fs::exists(folder / "held.csv"));
}

}  // namespace
}  // namespace torineo
