/*
 * Exercises readCommonOption, which turns the tagged text file of common settings into the option
 * structure and a separate stop count. A test puts a file in place, from a stored fixture or from
 * text it builds, reads it into a session, then compares the result flag, the logged messages and
 * the stored values. A refused option makes the read report failure, but the options around it are
 * still stored. An empty comment list is itself a refusal, so texts that isolate some other
 * refusal begin with six valid comments.
 */
#include <gtest/gtest.h>

#include <limits>

#include "settings/common_option.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::fixturePath;
using test::loggedMessages;

// The name is UTF-8, so each use passes it through u8path; a path built straight from the pointer
// would be read in the platform's narrow encoding, which on Windows is often not UTF-8.
const char* const COMMON_PATH = "defFolder/共通定義.txt";

class ReadCommonOption : public ::testing::Test {
protected:
    ReadCommonOption() { work.makeSettingsFolder(); }
    // copy_file reports an error when the target already exists, so a test can call this once,
    // before anything else has written the settings file.
    void useFixture(const std::string& name) {
        std::filesystem::copy_file(fixturePath("settings/" + name), std::filesystem::u8path(COMMON_PATH));
    }
    void useText(const std::string& utf8) { test::writeFileBytes(std::filesystem::u8path(COMMON_PATH), utf8); }
    test::TempWorkDir work;
    Session session;
};

// Six is the exact count the comment list accepts. The stem "c" would give c1 to c6, the same
// entries the tests below spell out in their texts.
std::vector<std::string> sixComments(const std::string& stem) {
    std::vector<std::string> comments;
    for (int i = 1; i <= 6; ++i) comments.push_back(stem + std::to_string(i));
    return comments;
}

TEST_F(ReadCommonOption, FileWithEveryOddCaseReadsAsDescribed) {
    useFixture("common_option_odd.txt");
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_TRUE(loggedMessages().empty());
    const comdef_Ty& c = session.stcOption.comdef;
    EXPECT_EQ(c.yahooStartPageNum, 2);  // a repeated single section takes the later line
    EXPECT_EQ(c.yahooEndPageNum, 5);    // U+3000 around a full-width digit
    EXPECT_EQ(c.yahooRatingSum, 0);     // a blank line after the tag is skipped
    EXPECT_EQ(c.yahooRatingGood, 98.0);
    EXPECT_EQ(c.yahooBoundary, 50.5);
    EXPECT_EQ(c.yahooExtractOrder, "新着順");
    EXPECT_FALSE(c.yahooMinPrice.has_value());
    EXPECT_FALSE(c.yahooBidFilter.has_value());
    // "#" lines do not close a list; a repeated list tag appends; blanks are trimmed.
    EXPECT_EQ(session.stcOption.yahooComment, sixComments("コメント"));
    // A single number under the price items leaves both absent, without a message.
    EXPECT_FALSE(session.stcOption.pricItem.priceMult.has_value());
    EXPECT_FALSE(session.stcOption.pricItem.point.has_value());
    // Lines of three and five fields are skipped; blanks around fields are accepted.
    ASSERT_EQ(session.stcOption.priceTable.size(), 2u);
    EXPECT_EQ(session.stcOption.priceTable[0], (PriceRow{1LL, 5000LL, 1.2, 300LL}));
    EXPECT_EQ(session.stcOption.priceTable[1], (PriceRow{5001LL, 10000LL, 1.1, 200LL}));
    // Ten good rows and one of two fields: the first eight good rows.
    ASSERT_EQ(session.stcOption.defStopper.size(), 8u);
    for (long long i = 0; i < 8; ++i) {
        EXPECT_EQ(session.stcOption.defStopper[i], (StopperRow{i * 1000, 100 + i, 500 + i})) << i;
    }
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{3, 4, 8}));
    EXPECT_EQ(session.stcYahooStopNo, 5);
    EXPECT_EQ(session.stcOption.networkErrRetryCount, 3);
    EXPECT_FALSE(session.stcOption.networkErrRetryTime.has_value());
    EXPECT_EQ(session.stcOption.amazonDriverCount, 2);
    EXPECT_EQ(session.stcOption.yahooDriverCount, 0);
}

TEST_F(ReadCommonOption, RefusedValuesAreLoggedInArgumentOrderAndTheRestIsStored) {
    useFixture("common_option_refused.txt");
    EXPECT_TRUE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    // Messages are compared as an ordered list, so moving one check ahead of another breaks this
    // test even when the same values are refused.
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{
                                    "共通情報:ヤフオク開始ページ数は 1 以上を設定して下さい。",
                                    "共通情報:ヤフオク良い評価割合は 実数値を設定して下さい。",
                                    "共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。",
                                    "販売価格設定テーブル:倍率は 実数値を設定して下さい。",
                                    "販売価格設定テーブル:追加額は 1 以上を設定して下さい。",
                                    "発送までの日数は 0 以上を設定して下さい。",
                                }));
    // A refused single value leaves its field absent, whereas a refused table cell becomes zero
    // and its row stays, as the 0.0 and 0LL below show.
    EXPECT_FALSE(session.stcOption.comdef.yahooStartPageNum.has_value());
    EXPECT_EQ(session.stcOption.comdef.yahooEndPageNum, 3);
    EXPECT_EQ(session.stcOption.comdef.picRate, 80.0);
    EXPECT_TRUE(session.stcOption.yahooComment.empty());
    ASSERT_EQ(session.stcOption.priceTable.size(), 2u);
    EXPECT_EQ(session.stcOption.priceTable[0], (PriceRow{1LL, 5000LL, 0.0, 300LL}));
    EXPECT_EQ(session.stcOption.priceTable[1], (PriceRow{5001LL, 9999LL, 1.5, 0LL}));
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{0, 2}));
}

TEST_F(ReadCommonOption, NotepadFileWithAByteOrderMarkReadsItsFirstTag) {
    useFixture("common_option_notepad.txt");
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 4);
    ASSERT_EQ(session.stcOption.yahooComment.size(), 6u);
    EXPECT_EQ(session.stcOption.yahooComment[0], "新品・未開封です。");
    EXPECT_EQ(session.stcOption.yahooComment[5], "状態が悪いです🍣");
    EXPECT_EQ(session.stcOption.comdef.yahooPromptFilter, "即決のみ");
}

// The first block gives rows 0 to 5 and the second offers 6 to 9. The limit of eight applies to
// the joined list, so rows 6 and 7 are taken and 8 and 9 are passed over without failing the read.
TEST_F(ReadCommonOption, RepeatedStopperTagKeepsEightRowsInAllAndASaveWritesThemBack) {
    std::string text = "<ヤフオクコメント>\r\n";
    for (int i = 1; i <= 6; ++i) text += "\tc" + std::to_string(i) + "\r\n";
    text += "<赤字ストッパー>\r\n";
    for (int i = 0; i < 6; ++i) text += "\t" + std::to_string(i) + ", 100, 1\r\n";
    text += "<赤字ストッパー>\r\n";
    for (int i = 6; i < 10; ++i) text += "\t" + std::to_string(i) + ", 100, 1\r\n";
    useText(text);
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    ASSERT_EQ(session.stcOption.defStopper.size(), 8u);
    EXPECT_EQ(session.stcOption.defStopper[7], (StopperRow{7LL, 100LL, 1LL}));

    const std::vector<StopperRow> read = session.stcOption.defStopper;
    ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    // Emptying the list makes the second read prove itself; otherwise leftover rows could pass for
    // rows read back from the file.
    session.stcOption.defStopper.clear();
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(session.stcOption.defStopper, read);
}

// The start page, the price addition and the retry count do not fit a long long and get their
// range message. 1e400 does not fit a double and counts as no real number, while 1e-400 becomes
// 0.0 and is accepted. The stop count is clamped to the largest long long with no message. The
// driver wait time comes last in the text, so its 7 shows that none of these ended the read.
TEST_F(ReadCommonOption, NumbersBeyondTheirTypeAreTheFieldsOwnRefusalAndReadingGoesOn) {
    std::string text = "<ヤフオク開始ページ数>\r\n\t99999999999999999999\r\n";
    text += "<ヤフオク終了ページ数>\r\n\t3\r\n";
    text += "<ヤフオク良い評価割合>\r\n\t1e-400\r\n";
    text += "<商品画像一致率>\r\n\t1e400\r\n";
    text += "<ヤフオクコメント>\r\n";
    for (int i = 1; i <= 6; ++i) text += "\tc" + std::to_string(i) + "\r\n";
    text += "<販売価格設定テーブル>\r\n\t1, 5000, 1.2, 99999999999999999999\r\n";
    text += "<ヤフオク停止商品数>\r\n\t99999999999999999999\r\n";
    text += "<通信エラーリトライ回数>\r\n\t-99999999999999999999\r\n";
    text += "<Amazonドライバ待ち時間>\r\n\t7\r\n";
    useText(text);
    EXPECT_TRUE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{
                                    "共通情報:ヤフオク開始ページ数は 1 以上を設定して下さい。",
                                    "共通情報:商品画像一致率は 実数値を設定して下さい。",
                                    "販売価格設定テーブル:追加額は 1 以上を設定して下さい。",
                                    "共通情報:通信エラーリトライ回数は 1 以上を設定して下さい。",
                                }));
    EXPECT_FALSE(session.stcOption.comdef.yahooStartPageNum.has_value());
    EXPECT_EQ(session.stcOption.comdef.yahooEndPageNum, 3);
    EXPECT_EQ(session.stcOption.comdef.yahooRatingGood, 0.0);
    EXPECT_FALSE(session.stcOption.comdef.picRate.has_value());
    EXPECT_EQ(session.stcOption.priceTable, (std::vector<PriceRow>{{1LL, 5000LL, 1.2, 0LL}}));
    EXPECT_EQ(session.stcYahooStopNo, std::numeric_limits<long long>::max());
    EXPECT_FALSE(session.stcOption.networkErrRetryCount.has_value());
    EXPECT_EQ(session.stcOption.amazonDriverTimmer, 7);
}

TEST_F(ReadCommonOption, SectionsThatCannotBeReadAreLoggedNeverDroppedUnseen) {
    std::string comments = "<ヤフオクコメント>\r\n";
    for (int i = 1; i <= 6; ++i) comments += "\tc" + std::to_string(i) + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> logged;
    };
    // The two texts with a NUL need explicit byte counts, 80 and 39, because a plain literal would
    // end the string at the NUL. Whoever edits such a text must change its count too: in the
    // second, the tag takes 33 bytes and the rest of the text six. In the log the NUL appears as
    // U+FFFD.
    const std::vector<Case> cases = {
        {"a NUL before a tag",
         std::string("<ヤフオク開始ページ数>\r\n\t1\r\n\0<ヤフオク最低出品価格>\r\n\t1000\r\n", 80),
         {"\uFFFD<ヤフオク最低出品価格>の指定が間違っています。正しく設定して下さい。"}},
        {"a NUL inside a tag",
         std::string("<ヤフオク終了\0ページ数>\r\n\t3\r\n", 39),
         {"<ヤフオク終了\uFFFDページ数>の指定が間違っています。正しく設定して下さい。"}},
        {"an integer tag without its value",
         "<ヤフオク開始ページ数>\r\n<ヤフオク終了ページ数>\r\n\t3\r\n",
         {"共通情報:ヤフオク開始ページ数は 整数値を設定して下さい。"}},
        {"a real tag without its value at the end",
         "<商品画像一致率>\r\n",
         {"共通情報:商品画像一致率は 実数値を設定して下さい。"}},
        {"a retry tag without its value",
         "<通信エラーリトライ回数>\r\n# a comment\r\n\r\n",
         {"共通情報:通信エラーリトライ回数は 整数値を設定して下さい。"}},
    };
    for (const Case& c : cases) {
        // Values or messages left by the previous case would mix into this one, so the session and
        // the log folder both start anew.
        session = Session{};
        std::filesystem::remove_all("logFolder");
        useText(comments + c.text);
        EXPECT_TRUE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed) << c.what;
        EXPECT_EQ(loggedMessages(), c.logged) << c.what;
    }
    // A tag of some other program, well formed, is passed over as before.
    session = Session{};
    std::filesystem::remove_all("logFolder");
    // The unknown tag loses its 999 silently, and the filter tag with no value line stores an
    // empty string, where the number tags above are refused for the same lack.
    useText(comments + "<未知のタグ>\r\n\t999\r\n<ヤフオク入札フィルター>\r\n");
    EXPECT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_TRUE(loggedMessages().empty());
    EXPECT_EQ(session.stcOption.comdef.yahooBidFilter, "");
}

TEST_F(ReadCommonOption, FileWithoutCommentsFailsOnTheEmptyCommentList) {
    useText("<ヤフオク開始ページ数>\r\n\t1\r\n");
    EXPECT_TRUE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(loggedMessages(),
              (std::vector<std::string>{"共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"}));
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 1);
}

TEST_F(ReadCommonOption, NonIntegerStopCountFailsReadingWithCode91) {
    useText("<ヤフオク停止商品数>\r\n\t5.0\r\n");
    EXPECT_TRUE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー"}));
}

// A missing file counts as success, and even the empty comment list goes unreported. The preset
// 80.0 shows that existing options are not reset to absent.
TEST_F(ReadCommonOption, MissingFileChangesNothing) {
    session.stcOption.comdef.picRate = 80.0;
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(session.stcOption.comdef.picRate, 80.0);
    EXPECT_TRUE(loggedMessages().empty());
}

}  // namespace
}  // namespace torineo
