/*
 * Exercises setCommonOption, which tests optional inputs against the rules of their fields, logs a
 * message for each refusal and stores what passes in converted form. A table of cases covers the
 * rules through the result flag and the log, each case with its own session. The tests after it
 * look at the stored options: how text becomes numbers, what a refusal leaves behind in single
 * fields, lists and tables, and how an absent argument differs from an empty one. A refusal does
 * not stop the call, so one input can yield several messages, compared in order.
 */
#include <gtest/gtest.h>

#include "settings/common_option.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::loggedMessages;

// One input and the exact log it must produce. The designated initializers name only the arguments
// under test; the others keep their defaults and count as not given, so a case gets no messages
// from fields it does not mention.
struct RuleCase {
    const char* label;
    // Values come as text, whole numbers or reals, and the kind matters: a whole-number field
    // refuses the text "1.0" and also the double 1.5. Cases written with 0LL check that a typed
    // number meets the range rule as text does.
    CommonOptionInput input;
    // Order and count both matter: two empty comments in one list must give a single message, not
    // two.
    std::vector<std::string> logged;  // empty: the value passes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failing parameter would be printed as raw bytes, which says nothing about
// the case.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.label; }

class SetCommonOptionRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SetCommonOptionRule, LogsTheCodeTextAfterTheFieldName) {
    test::TempWorkDir work;
    Session session;
    const RuleCase& c = GetParam();
    // The expected flag is derived from the expected log, which ties the two together: a refusal
    // without a message fails the case, and so does a message beside a reported success.
    EXPECT_EQ(setCommonOption(c.input, session.stcOption).failed, !c.logged.empty());
    EXPECT_EQ(loggedMessages(), c.logged);
}

// The outer braces make the vector and the inner ones its single row. The parameters are
// OptionValue, so the same helper builds input rows from text such as " 5000" and stored rows from
// numbers such as 9LL.
std::vector<PriceRow> priceRow(OptionValue lower, OptionValue upper, OptionValue magnification, OptionValue addition) {
    return {{lower, upper, magnification, addition}};
}

std::vector<StopperRow> stopperRow(OptionValue start, OptionValue percentage, OptionValue shipping) {
    return {{start, percentage, shipping}};
}

// Holds exactly as many non-empty entries as the comment rule accepts; the cases below show that
// five, seven or none are refused.
std::vector<std::string> sixComments() { return {"1", "2", "3", "4", "5", "6"}; }

// Limits are tested from both sides where they are easy to shift: price multiplier 100 passes and
// 101 does not, rating sum 0 passes and -1 does not. A real field wants a real spelling, so "98.0"
// passes and "98" is refused, as are nan and infinity. Whole numbers too large to hold, such as
// 9223372036854775808, one past the largest long long, get the range message instead of the one
// for a non-integer. Reals too small, such as 1e-400, become 0.0, which suits a rate from 0.0 to
// 100.0 but is below the 1.0 a magnification needs.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, SetCommonOptionRule,
    ::testing::Values(
        RuleCase{"start page 1", {.yahooStartPageNum = "1"}, {}},
        RuleCase{
            "start page 0", {.yahooStartPageNum = "0"}, {"共通情報:ヤフオク開始ページ数は 1 以上を設定して下さい。"}},
        RuleCase{"start page 1.0",
                 {.yahooStartPageNum = "1.0"},
                 {"共通情報:ヤフオク開始ページ数は 整数値を設定して下さい。"}},
        RuleCase{
            "end page text", {.yahooEndPageNum = "三"}, {"共通情報:ヤフオク終了ページ数は 整数値を設定して下さい。"}},
        RuleCase{"end page 0", {.yahooEndPageNum = 0LL}, {"共通情報:ヤフオク終了ページ数は 1 以上を設定して下さい。"}},
        RuleCase{"min price 0", {.yahooMinPrice = "0"}, {"共通情報:ヤフオク最低出品価格は 1 以上を設定して下さい。"}},
        RuleCase{"rating sum 0", {.yahooRatingSum = "0"}, {}},
        RuleCase{"rating sum -1", {.yahooRatingSum = "-1"}, {"共通情報:ヤフオク総合評価は 0 以上を設定して下さい。"}},
        RuleCase{"rating good 98.0", {.yahooRatingGood = "98.0"}, {}},
        RuleCase{
            "rating good 98", {.yahooRatingGood = "98"}, {"共通情報:ヤフオク良い評価割合は 実数値を設定して下さい。"}},
        RuleCase{"rating good 100.5",
                 {.yahooRatingGood = "100.5"},
                 {"共通情報:ヤフオク良い評価割合は 0.0 以上 100.0 以下を設定して下さい。"}},
        RuleCase{"rating good nan",
                 {.yahooRatingGood = "nan"},
                 {"共通情報:ヤフオク良い評価割合は 実数値を設定して下さい。"}},
        RuleCase{"boundary 0.0", {.yahooBoundary = "0.0"}, {}},
        RuleCase{
            "boundary 50", {.yahooBoundary = "50"}, {"共通情報:ヤフオク現在価格境界値は 実数値を設定して下さい。"}},
        RuleCase{"boundary -0.1",
                 {.yahooBoundary = "-0.1"},
                 {"共通情報:ヤフオク現在価格境界値は 0.0 以上 100.0 以下を設定して下さい。"}},
        RuleCase{"extract order empty", {.yahooExtractOrder = ""}, {}},
        RuleCase{"extract order unknown",
                 {.yahooExtractOrder = "安い順"},
                 {"共通情報:ヤフオク抽出順の指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"bid filter unknown",
                 {.yahooBidFilter = "即決のみ"},
                 {"共通情報:ヤフオク入札フィルターの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"prompt filter unknown",
                 {.yahooPromptFilter = "未入札"},
                 {"共通情報:ヤフオク即決フィルターの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"six comments", {.yahooComment = sixComments()}, {}},
        RuleCase{"five comments",
                 {.yahooComment = std::vector<std::string>{"1", "2", "3", "4", "5"}},
                 {"共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"seven comments",
                 {.yahooComment = std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}},
                 {"共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"no comments",
                 {.yahooComment = std::vector<std::string>{}},
                 {"共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{"two empty comments logged once",
                 {.yahooComment = std::vector<std::string>{"1", "", "3", "", "5", "6"}},
                 {"共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"}},
        RuleCase{
            "remaining time 0", {.yahooRemainingTime = "0"}, {"共通情報:ヤフオク残り時間は 1 以上を設定して下さい。"}},
        RuleCase{"amazon pages 0", {.amazonPageNum = "0"}, {"共通情報:Amazon読込ページ数は 1 以上を設定して下さい。"}},
        RuleCase{"pic rate 80", {.picRate = "80"}, {"共通情報:商品画像一致率は 実数値を設定して下さい。"}},
        RuleCase{"pic rate 100.0", {.picRate = "100.0"}, {}},
        RuleCase{"temp file count 0",
                 {.amazonTempFileNum = "0"},
                 {"共通情報:Amazon中間ファイル出力数は 1 以上を設定して下さい。"}},
        RuleCase{"price multiplier 100", {.priceMult = "100"}, {}},
        RuleCase{"price multiplier 101",
                 {.priceMult = "101"},
                 {"価格設定項目情報:価格倍率は 1 以上 100 以下を設定して下さい。"}},
        RuleCase{"points 0", {.point = "0"}, {"価格設定項目情報:ポイントは 1 以上 100 以下を設定して下さい。"}},
        RuleCase{"points 1.0", {.point = "1.0"}, {"価格設定項目情報:ポイントは 整数値を設定して下さい。"}},
        RuleCase{"price row passes", {.priceTable = priceRow("1", " 5000", " 1.0", " 1")}, {}},
        RuleCase{"price row every cell fails",
                 {.priceTable = priceRow("0", "x", "2", "0")},
                 {"販売価格設定テーブル:ヤフオク価格下限は 1 以上を設定して下さい。",
                  "販売価格設定テーブル:ヤフオク価格上限は 整数値を設定して下さい。",
                  "販売価格設定テーブル:倍率は 実数値を設定して下さい。",
                  "販売価格設定テーブル:追加額は 1 以上を設定して下さい。"}},
        RuleCase{"magnification 0.5",
                 {.priceTable = priceRow("1", "2", "0.5", "3")},
                 {"販売価格設定テーブル:倍率は 1.0 以上を設定して下さい。"}},
        RuleCase{"magnification inf",
                 {.priceTable = priceRow("1", "2", "Infinity", "3")},
                 {"販売価格設定テーブル:倍率は 実数値を設定して下さい。"}},
        RuleCase{"stopper row passes", {.defStopper = stopperRow("0", "1", "1")}, {}},
        RuleCase{"stopper row every cell fails",
                 {.defStopper = stopperRow("-1", "0", "1.5")},
                 {"赤字ストッパー:開始金額は 0 以上を設定して下さい。",
                  "赤字ストッパー:割合は 1 以上を設定して下さい。", "赤字ストッパー:送料は 整数値を設定して下さい。"}},
        RuleCase{"days to ship", {.daysToShip = std::vector<OptionValue>{"3", "4", "8"}}, {}},
        RuleCase{"days to ship 0 and text",
                 {.daysToShip = std::vector<OptionValue>{"0", "x", "8"}},
                 {"発送までの日数は 0 以上を設定して下さい。", "発送までの日数は 整数値を設定して下さい。"}},
        RuleCase{"retry count 0",
                 {.networkErrRetryCount = 0LL},
                 {"共通情報:通信エラーリトライ回数は 1 以上を設定して下さい。"}},
        RuleCase{"retry time 0",
                 {.networkErrRetryTime = 0LL},
                 {"共通情報:通信エラーリトライ時間(秒)は 1 以上を設定して下さい。"}},
        RuleCase{
            "driver values 0",
            {.yahooDriverCount = 0LL, .yahooDriverTimmer = 0LL, .amazonDriverCount = 0LL, .amazonDriverTimmer = 0LL},
            {}},
        RuleCase{"driver values -1",
                 {.yahooDriverCount = -1LL,
                  .yahooDriverTimmer = -1LL,
                  .amazonDriverCount = -1LL,
                  .amazonDriverTimmer = -1LL},
                 {"ヤフオクドライバ切替タイミングは 1 以上を設定して下さい。",
                  "ヤフオクドライバ待ち時間は 1 以上を設定して下さい。",
                  "Amzonドライバ切替タイミングは 1 以上を設定して下さい。",
                  "Amazonドライバ待ち時間は 1 以上を設定して下さい。"}},
        RuleCase{
            "driver value real", {.amazonDriverTimmer = 1.5}, {"Amazonドライバ待ち時間は 整数値を設定して下さい。"}},
        RuleCase{"whole numbers beyond their type are out of range, reals beyond a double no number, the later "
                 "fields still tested",
                 {.yahooStartPageNum = "99999999999999999999",
                  .yahooRatingSum = "-99999999999999999999",
                  .yahooRatingGood = "1e400",
                  .picRate = "-1.0e999",
                  .priceTable = priceRow("1", "５０００００００００００００００００００", "1e309", "1"),
                  .networkErrRetryCount = "9223372036854775808"},
                 {"共通情報:ヤフオク開始ページ数は 1 以上を設定して下さい。",
                  "共通情報:ヤフオク総合評価は 0 以上を設定して下さい。",
                  "共通情報:ヤフオク良い評価割合は 実数値を設定して下さい。",
                  "共通情報:商品画像一致率は 実数値を設定して下さい。",
                  "販売価格設定テーブル:ヤフオク価格上限は 1 以上を設定して下さい。",
                  "販売価格設定テーブル:倍率は 実数値を設定して下さい。",
                  "共通情報:通信エラーリトライ回数は 1 以上を設定して下さい。"}},
        RuleCase{"reals too small for a double read as 0.0",
                 {.yahooRatingGood = "1e-400", .yahooBoundary = "-0.5e-99999", .picRate = "1e-310"},
                 {}},
        RuleCase{"a magnification too small for a double reads as 0.0 and is below 1.0",
                 {.priceTable = priceRow("1", "2", "1e-400", "3")},
                 {"販売価格設定テーブル:倍率は 1.0 以上を設定して下さい。"}}));

class SetCommonOption : public ::testing::Test {
protected:
    test::TempWorkDir work;
    Session session;
};

TEST_F(SetCommonOption, PassingValuesAreStoredConverted) {
    // Several spellings need real conversion: the blanks around " 1 " are dropped, the full-width
    // ３ counts as 3, the underscore in "1_000" only groups digits and gives 1000, and "1e1" passes
    // as a real without a decimal point and gives 10.0. Table cells with a leading blank, such as
    // " 5000", are accepted too.
    const CommonOptionInput input{.yahooStartPageNum = " 1 ",
                                  .yahooEndPageNum = "３",
                                  .yahooMinPrice = "1_000",
                                  .yahooRatingSum = "0",
                                  .yahooRatingGood = "98.0",
                                  .yahooBoundary = "1e1",
                                  .yahooExtractOrder = "新着順",
                                  .yahooBidFilter = "",
                                  .yahooPromptFilter = "即決のみ",
                                  .yahooComment = sixComments(),
                                  .yahooRemainingTime = "3",
                                  .amazonPageNum = "2",
                                  .picRate = "80.5",
                                  .amazonTempFileNum = "10",
                                  .priceMult = "100",
                                  .point = "1",
                                  .priceTable = priceRow("1", " 5000", " 1.2", " 300"),
                                  .defStopper = stopperRow("0", " 110", " 50"),
                                  .daysToShip = std::vector<OptionValue>{"3", "4", "8"},
                                  .networkErrRetryCount = 3LL,
                                  .networkErrRetryTime = 5LL,
                                  .yahooDriverCount = 1LL,
                                  .yahooDriverTimmer = 2LL,
                                  .amazonDriverCount = 3LL,
                                  .amazonDriverTimmer = 4LL};
    ASSERT_FALSE(setCommonOption(input, session.stcOption).failed);
    EXPECT_TRUE(loggedMessages().empty());
    const comdef_Ty& c = session.stcOption.comdef;
    EXPECT_EQ(c.yahooStartPageNum, 1);
    EXPECT_EQ(c.yahooEndPageNum, 3);
    EXPECT_EQ(c.yahooMinPrice, 1000);
    EXPECT_EQ(c.yahooRatingSum, 0);
    EXPECT_EQ(c.yahooRatingGood, 98.0);
    EXPECT_EQ(c.yahooBoundary, 10.0);
    EXPECT_EQ(c.yahooExtractOrder, "新着順");
    EXPECT_EQ(c.yahooBidFilter, "");  // an empty filter passes and is stored empty
    EXPECT_EQ(c.yahooPromptFilter, "即決のみ");
    EXPECT_EQ(c.yahooRemainingTime, 3);
    EXPECT_EQ(c.amazonPageNum, 2);
    EXPECT_EQ(c.picRate, 80.5);
    EXPECT_EQ(session.stcOption.yahooComment, sixComments());
    EXPECT_EQ(session.stcOption.amazonTempFileNum, 10);
    EXPECT_EQ(session.stcOption.pricItem.priceMult, 100);
    EXPECT_EQ(session.stcOption.pricItem.point, 1);
    // The size is asserted, not merely expected, because indexing an empty vector on the next line
    // would be undefined behaviour.
    ASSERT_EQ(session.stcOption.priceTable.size(), 1u);
    // Input and stored tables share the PriceRow type, so a cell left as text would still compile.
    // Comparing with number cells checks that " 5000" was stored as 5000 and " 1.2" as 1.2.
    EXPECT_EQ(session.stcOption.priceTable[0], (PriceRow{1LL, 5000LL, 1.2, 300LL}));
    ASSERT_EQ(session.stcOption.defStopper.size(), 1u);
    EXPECT_EQ(session.stcOption.defStopper[0], (StopperRow{0LL, 110LL, 50LL}));
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{3, 4, 8}));
    EXPECT_EQ(session.stcOption.networkErrRetryCount, 3);
    EXPECT_EQ(session.stcOption.networkErrRetryTime, 5);
    EXPECT_EQ(session.stcOption.yahooDriverCount, 1);
    EXPECT_EQ(session.stcOption.yahooDriverTimmer, 2);
    EXPECT_EQ(session.stcOption.amazonDriverCount, 3);
    EXPECT_EQ(session.stcOption.amazonDriverTimmer, 4);
}

TEST_F(SetCommonOption, FailuresKeepTheirFieldsWhileLaterArgumentsAreStillTested) {
    // The presets differ from the inputs, so a kept value can be told from a stored one: start
    // page 2 against "0", driver count 7 against -1. End page 5 and wait time 9 each follow a
    // refused argument and must still be stored.
    session.stcOption.comdef.yahooStartPageNum = 2;
    session.stcOption.yahooComment = sixComments();
    session.stcOption.amazonDriverCount = 7;
    const CommonOptionInput input{.yahooStartPageNum = "0",
                                  .yahooEndPageNum = "5",
                                  .yahooComment = std::vector<std::string>{"a", "b", "c", "d", "e", ""},
                                  .picRate = "80",
                                  .amazonDriverCount = -1LL,
                                  .amazonDriverTimmer = 9LL};
    EXPECT_TRUE(setCommonOption(input, session.stcOption).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{
                                    "共通情報:ヤフオク開始ページ数は 1 以上を設定して下さい。",
                                    "共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。",
                                    "共通情報:商品画像一致率は 実数値を設定して下さい。",
                                    "Amzonドライバ切替タイミングは 1 以上を設定して下さい。",
                                }));
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 2);
    EXPECT_EQ(session.stcOption.comdef.yahooEndPageNum, 5);
    EXPECT_EQ(session.stcOption.yahooComment, sixComments());  // stored whole or not at all
    // This field had no value before the call, so keeping it means it stays absent and does not
    // become 0.0.
    EXPECT_FALSE(session.stcOption.comdef.picRate.has_value());
    EXPECT_EQ(session.stcOption.amazonDriverCount, 7);
    EXPECT_EQ(session.stcOption.amazonDriverTimmer, 9);
}

TEST_F(SetCommonOption, TablesAreRebuiltWithZeroInFailedCellsAndDaysKeptAsConverted) {
    // The row of nines shows replacement: after the call the table holds just the two input rows,
    // with nothing appended to the old content.
    session.stcOption.priceTable = priceRow(9LL, 9LL, 9.0, 9LL);
    const CommonOptionInput input{
        .priceTable = std::vector<PriceRow>{{"0", "5000", "2", "300"}, {"1", "2", "1.5", "3"}},
        .defStopper = stopperRow("-1", "105", "x"),
        .daysToShip = std::vector<OptionValue>{"0", "x", "-2"}};
    EXPECT_TRUE(setCommonOption(input, session.stcOption).failed);
    ASSERT_EQ(session.stcOption.priceTable.size(), 2u);
    // Unlike a single field, which keeps its old value, a refused cell turns into zero and its row
    // survives. The lower limit "0" is below 1 and "2" is not a real spelling, so the row becomes
    // 0, 5000, 0.0, 300, while the second row passes whole.
    EXPECT_EQ(session.stcOption.priceTable[0], (PriceRow{0LL, 5000LL, 0.0, 300LL}));
    EXPECT_EQ(session.stcOption.priceTable[1], (PriceRow{1LL, 2LL, 1.5, 3LL}));
    ASSERT_EQ(session.stcOption.defStopper.size(), 1u);
    EXPECT_EQ(session.stcOption.defStopper[0], (StopperRow{0LL, 105LL, 0LL}));
    // Days are stored even when refused: "0" and "-2" keep their converted values, while "x" has
    // none and leaves 0 in its place. The list keeps its length, so positions still match the
    // input.
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{0, 0, -2}));
}

TEST_F(SetCommonOption, EmptyListsEmptyTheTablesWithoutAMessageAndAbsentArgumentsChangeNothing) {
    session.stcOption.priceTable = priceRow(1LL, 2LL, 1.5, 3LL);
    session.stcOption.defStopper = stopperRow(0LL, 1LL, 1LL);
    session.stcOption.daysToShip = {3, 4, 8};
    session.stcOption.comdef.picRate = 80.0;
    // An empty vector is an argument that was given, with no rows, so it replaces the old table;
    // picRate is not given at all, so its 80.0 survives. The comment list differs: given empty, it
    // is refused.
    ASSERT_FALSE(setCommonOption({.priceTable = std::vector<PriceRow>{},
                                  .defStopper = std::vector<StopperRow>{},
                                  .daysToShip = std::vector<OptionValue>{}},
                                 session.stcOption)
                     .failed);
    EXPECT_TRUE(session.stcOption.priceTable.empty());
    EXPECT_TRUE(session.stcOption.defStopper.empty());
    EXPECT_TRUE(session.stcOption.daysToShip.empty());
    EXPECT_EQ(session.stcOption.comdef.picRate, 80.0);
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(SetCommonOption, AnIntegerTooLargeToHoldIsRefusedAsOutOfRangeAndTheNextFieldIsStillTested) {
    // 99999999999999999999 is beyond the largest long long, 9223372036854775807, but is still
    // spelled as a whole number, so the log shows the range message that "0" would get. If the
    // failed conversion ended the call, the rating sum 5 checked below would not be stored.
    EXPECT_TRUE(
        setCommonOption({.yahooMinPrice = "99999999999999999999", .yahooRatingSum = "5"}, session.stcOption).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"共通情報:ヤフオク最低出品価格は 1 以上を設定して下さい。"}));
    EXPECT_FALSE(session.stcOption.comdef.yahooMinPrice.has_value());
    EXPECT_EQ(session.stcOption.comdef.yahooRatingSum, 5);
}

}  // namespace
}  // namespace torineo
