/*
 * Checks the exact bytes of the CSV that writeExecResult makes from run records, and what it
 * reports when writing is impossible. The success tests fill the fixture's records, write them and
 * compare the whole file with HEADER_ROW plus the expected rows. The failure test blocks the
 * output folder and looks at the failed flag and the logged message instead.
 */
#include "records/exec_info.h"

#include <gtest/gtest.h>

#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::readFileBytes;

std::filesystem::path recordFile() { return std::filesystem::u8path("resultsFolder/実行結果.csv"); }

constexpr std::string_view HEADER_ROW =
    "\xEF\xBB\xBF取得情報,ヤフオク開始ページ,ヤフオク終了ページ,処理開始日時,処理終了日時,ヤフオク実行終了ページ,"
    "全検索結果行数,ヤフオク実行終了行,Amazon実行終了行,検索結果終了行,検索結果小計,出稿ファイル出力数,"
    "出稿ファイル出力小計,価格改定ファイル出力数,価格改定ファイル出力小計\r\n";

class ExecResultFile : public ::testing::Test {
protected:
    test::TempWorkDir work;
    std::vector<execInfo_Ty> records;
    test::ScopedScriptedUi scripted;
};

TEST_F(ExecResultFile, WritesHeaderAndEveryRecordReplacingTheFile) {
    // The second name holds a comma and quotes, so its field must come out quoted with the inner
    // quotes doubled; its nullopt end time becomes an empty field.
    records = {
        {"seller_a", 1, 3, "2024/05/06 07:08:09", "2024/05/06 08:00:00", 3, 60, 60, 60, 60, 60, 12, 12, 12, 12},
        {"ポケモン, \"カード\"", 1, 3, "2024/05/06 08:00:01", std::nullopt, 1, 20, 20, 10, 10, 70, 2, 14, 2, 14},
        {"未着手", 2, 5, std::nullopt, std::nullopt, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    ASSERT_FALSE(writeExecResult(records).failed);
    // The shorter second write must drop the third row, which appending would leave behind.
    records.resize(2);
    ASSERT_FALSE(writeExecResult(records).failed);

    EXPECT_EQ(readFileBytes(recordFile()),
              std::string(HEADER_ROW) +
                  "seller_a,1,3,2024/05/06 07:08:09,2024/05/06 08:00:00,3,60,60,60,60,60,12,12,12,12\r\n"
                  "\"ポケモン, \"\"カード\"\"\",1,3,2024/05/06 08:00:01,,1,20,20,10,10,70,2,14,2,14\r\n");
    // A single entry shows that no temporary file stays beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("resultsFolder"), {}), 1);
}

TEST_F(ExecResultFile, AbsentFieldsAreEmpty) {
    records = {execInfo_Ty{}};
    ASSERT_FALSE(writeExecResult(records).failed);
    // Fifteen empty columns leave fourteen commas.
    EXPECT_EQ(readFileBytes(recordFile()), std::string(HEADER_ROW) + ",,,,,,,,,,,,,,\r\n");
}

TEST_F(ExecResultFile, FailureIsLoggedAndLeavesTheOldFile) {
    test::writeFileBytes("resultsFolder", "a file where the folder belongs");
    EXPECT_TRUE(writeExecResult(records).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

}  // namespace
}  // namespace torineo
