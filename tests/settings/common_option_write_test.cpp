/*
 * Checks the exact bytes that writing the common options leaves on disk, and that reading them
 * restores the values. The tests fill a Session and call writeCommonOption, then compare the file
 * with a stored fixture or go through roundTrip, which loads it into a new Session. The option
 * record and the stop limit are passed side by side in both directions. A write needs the settings
 * folder to exist: the fixture class makes it, and the last test leaves it out to see the failure.
 */
#include <gtest/gtest.h>

#include "settings/common_option.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::fixturePath;
using test::loggedMessages;
using test::readFileBytes;

// u8path takes the literal as UTF-8 on each platform, while a path built from the plain literal
// would use the native narrow encoding on Windows. The path is relative, so it follows the current
// directory.
const std::filesystem::path COMMON_PATH = std::filesystem::u8path("defFolder/共通定義.txt");

class WriteCommonOption : public ::testing::Test {
protected:
    WriteCommonOption() { work.makeSettingsFolder(); }
    // Writes the options, then reads them back into a fresh state.
    void roundTrip() {
        // The ASSERT macros leave a function without a value when they fail, so this helper has to
        // return void.
        ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        // Dropping the written state first means that values checked later come from the file and
        // not from the test's own assignments.
        session = Session{};
        ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        EXPECT_TRUE(loggedMessages().empty());
    }
    test::TempWorkDir work;
    Session session;
};

std::vector<std::string> plainComments() {
    return {"新品です。",           "未使用に近いです。", "目立った傷や汚れはありません。", "やや傷や汚れがあります。",
            "傷や汚れがあります。", "状態が悪いです。"};
}

TEST_F(WriteCommonOption, EveryFieldIsWrittenInFileOrder) {
    comdef_Ty& c = session.stcOption.comdef;
    c.yahooStartPageNum = 1;
    c.yahooEndPageNum = 3;
    c.yahooMinPrice = 1000;
    c.yahooRatingSum = 0;
    c.yahooRatingGood = 98.0;
    // As doubles, 0.1 + 0.2 gives 0.30000000000000004, so the byte comparison also fixes how a
    // value that is not quite 0.3 is printed.
    c.yahooBoundary = 0.1 + 0.2;
    c.yahooExtractOrder = "新着順";
    c.yahooBidFilter = "";
    c.yahooPromptFilter = "即決のみ";
    c.yahooRemainingTime = 3;
    c.amazonPageNum = 2;
    c.picRate = 80.0;
    session.stcOption.yahooComment = plainComments();
    // Mixes \n and \r\n in one comment, since either kind could break it over several lines of the
    // file.
    session.stcOption.yahooComment[5] = "一行目\n二行目\r\n三行目";
    session.stcOption.pricItem = {100, 1};
    // The second row holds a cell as an editor stores it: the typed text.
    session.stcOption.priceTable = {{1LL, 5000LL, 1.2, 300LL}, {5001LL, 10000LL, std::string("1.15"), 500LL}};
    session.stcOption.defStopper = {{0LL, 110LL, 50LL}, {500LL, 105LL, 80LL}};
    session.stcOption.daysToShip = {3, 4, 8};
    session.stcOption.amazonTempFileNum = 10;
    session.stcOption.networkErrRetryCount = 3;
    session.stcOption.networkErrRetryTime = 5;
    session.stcYahooStopNo = 20;
    session.stcOption.amazonDriverCount = 50;
    session.stcOption.amazonDriverTimmer = 30;
    ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(readFileBytes(COMMON_PATH), readFileBytes(fixturePath("settings/common_option_written.txt")));
}

TEST_F(WriteCommonOption, AbsentFieldsAndNoStopLimitLeaveOnlyTheDriverValues) {
    session.stcOption.pricItem.priceMult = 100;  // without points the price items are left out
    // With -1 the stop limit is left out of the file, unlike the 20 in the test above.
    session.stcYahooStopNo = -1;
    ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(readFileBytes(COMMON_PATH), readFileBytes(fixturePath("settings/common_option_drivers_only.txt")));
}

TEST_F(WriteCommonOption, CommentWithLineBreaksStaysOneCommentOnTheNextRead) {
    session.stcOption.yahooComment = plainComments();
    // The inner \r\n has to become one blank, not two, and the final \n has to vanish without
    // leaving a blank at the end.
    session.stcOption.yahooComment[2] = "目立った傷なし。\r\n動作確認済みです。\n";
    roundTrip();
    ASSERT_EQ(session.stcOption.yahooComment.size(), 6u);
    EXPECT_EQ(session.stcOption.yahooComment[2], "目立った傷なし。 動作確認済みです。");
    // The next comment still sits at index 3, so the line break did not push later entries down.
    EXPECT_EQ(session.stcOption.yahooComment[3], "やや傷や汚れがあります。");
}

TEST_F(WriteCommonOption, ValuesWithoutACp932FormAreWrittenAsUtf8AndReadBack) {
    session.stcOption.yahooComment = plainComments();
    session.stcOption.yahooComment[0] = "新品です🍣 한국어";
    session.stcOption.comdef.yahooRatingGood = 1.15;
    session.stcOption.priceTable = {{1LL, 5000LL, 1.2, 300LL}};
    roundTrip();
    // The emoji and the Hangul have no CP932 form, so the whole file switches to UTF-8, with the
    // byte-order mark directly before the first tag.
    EXPECT_TRUE(readFileBytes(COMMON_PATH).starts_with("\xEF\xBB\xBF<"));
    EXPECT_EQ(session.stcOption.yahooComment[0], "新品です🍣 한국어");
    // Compared exactly: the printed text has to parse to the same double.
    EXPECT_EQ(session.stcOption.comdef.yahooRatingGood, 1.15);
    ASSERT_EQ(session.stcOption.priceTable.size(), 1u);
    EXPECT_EQ(session.stcOption.priceTable[0], (PriceRow{1LL, 5000LL, 1.2, 300LL}));
}

TEST_F(WriteCommonOption, PriceRowReadFromTheFileIsWrittenBackWithCommaAndBlank) {
    test::writeFileBytes(COMMON_PATH, readFileBytes(fixturePath("settings/common_option_notepad.txt")) +
                                          "<販売価格設定テーブル>\r\n\t1,5000,1.2,300\r\n");
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    // The row went in without blanks after its commas. The line breaks and the tab in the search
    // text make the whole line count, not just a part of it.
    EXPECT_NE(readFileBytes(COMMON_PATH).find("\r\n\t1, 5000, 1.2, 300\r\n"), std::string::npos);
}

// Uses plain TEST because the fixture class would create the folder. The writer has to report the
// failure in one log entry and must not create the folder itself.
TEST(WriteCommonOptionWithoutFolder, MissingSettingsFolderFailsWithCode91) {
    test::TempWorkDir work;
    Session session;
    EXPECT_TRUE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー"}));
    EXPECT_FALSE(std::filesystem::exists("defFolder"));
}

}  // namespace
}  // namespace torineo
