/*
 * Feeds rows of typed text to the input checks of three editors (price items, price table rows,
 * loss stopper rows) and compares both the returned failure and the popup. Each test walks a table
 * of cases and hands the fields to the check through a small lambda, while expectCase does the
 * comparing. A refused row must give a single popup that lists its complaints in field order, not
 * one popup per field. The fixture's scripted UI is shared by the rows of a test, so its record is
 * emptied before each check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using Texts = std::vector<std::optional<std::string>>;

// The fields typed and the messages the one popup must list, in order; none
// means the row passes without a popup.
struct CheckCase {
    // An absent field and an empty one are distinct inputs here, but the cases expect the same
    // "を設定して下さい" message for both.
    Texts fields;
    std::vector<std::string> messages;
};

class EditorChecks : public ::testing::Test {
protected:
    // Runs `check` and compares its result and its popup with the case.
    template <typename Check>
    void expectCase(const CheckCase& c, Check check) {
        // Popups of the previous row would otherwise be counted with this row's and break the size
        // check below.
        scripted.ui.shown.clear();
        const bool failed = check(c.fields).failed;
        const auto popups = scripted.ui.shownOf("message");
        EXPECT_EQ(failed, !c.messages.empty());
        if (c.messages.empty()) {
            EXPECT_TRUE(popups.empty());
            return;
        }
        // The expected text is a fixed first line followed by one line per message, so two bad
        // fields give three lines in one popup.
        std::string text = "その他のエラー";
        for (const std::string& message : c.messages) text += "\n" + message;
        // Stops this helper before popups[0] is read from an empty list; the calling loop still
        // goes on to its next case.
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, "確認");
        EXPECT_EQ(popups[0].text, text);
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(EditorChecks, PriceItems) {
    const std::vector<CheckCase> cases = {
        {{"100", "1"}, {}},
        {{" 5 ", "１０"}, {}},  // blanks around and full-width digits read as integers
        {{"0", std::nullopt},
         {"価格設定項目の価格倍率は1以上 100以下を設定して下さい。", "価格設定項目のポイントを設定して下さい。"}},
        {{"", ""}, {"価格設定項目の価格倍率を設定して下さい。", "価格設定項目のポイントを設定して下さい。"}},
        {{"1.5", "abc"},
         {"価格設定項目の価格倍率は整数値を設定して下さい。", "価格設定項目のポイントは整数値を設定して下さい。"}},
        {{"101", "-1"},
         {"価格設定項目の価格倍率は1以上 100以下を設定して下さい。",
          "価格設定項目のポイントは1以上 100以下を設定して下さい。"}},
        // A whole number too long for the machine is out of range, not "no integer".
        {{"99999999999999999999", "-99999999999999999999"},
         {"価格設定項目の価格倍率は1以上 100以下を設定して下さい。",
          "価格設定項目のポイントは1以上 100以下を設定して下さい。"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.fields[0].value_or("<absent>"));
        expectCase(c, [](const Texts& f) { return checkPricItem(f[0], f[1]); });
    }
}

// The multiplier must be written as a real: "1.0" passes while "2" is refused as no real number,
// and "1e308" passes where "1e309" overflows. In the integer fields a 20-digit number gets the
// bound's message whatever its sign, as it fits no 64-bit integer.
TEST_F(EditorChecks, PriceTableRow) {
    const std::vector<CheckCase> cases = {
        {{"1", "5000", "1.2", "300"}, {}},
        {{"5000", "1", "2.0", "1"}, {}},  // no rule relates lower and upper
        {{"1", "1", "1.0", "1"}, {}},
        {{"1", "1", "2", "1"}, {"販売価格設定テーブルの倍率は実数値を設定して下さい。"}},
        {{"1", "1", "0.5", "1"}, {"販売価格設定テーブルの倍率は1.0以上を設定して下さい。"}},
        // No finite number at all: the number message, not the bound's.
        {{"1", "1", "inf", "1"}, {"販売価格設定テーブルの倍率は実数値を設定して下さい。"}},
        {{"1", "1", "-Infinity", "1"}, {"販売価格設定テーブルの倍率は実数値を設定して下さい。"}},
        {{"1", "1", "NaN", "1"}, {"販売価格設定テーブルの倍率は実数値を設定して下さい。"}},
        {{"1", "1", "1e309", "1"}, {"販売価格設定テーブルの倍率は実数値を設定して下さい。"}},
        {{"1", "1", "1e308", "1"}, {}},
        {{"12345678901234567890", "1", "1.5", "-12345678901234567890"},
         {"販売価格設定テーブルのヤフオク価格下限は1以上を設定して下さい。",
          "販売価格設定テーブルの追加額は1以上を設定して下さい。"}},
        {{"", "x", "", "0"},
         {"販売価格設定テーブルのヤフオク価格下限を設定して下さい。",
          "販売価格設定テーブルのヤフオク価格上限は整数値を設定して下さい。",
          "販売価格設定テーブルの倍率を設定して下さい。", "販売価格設定テーブルの追加額は1以上を設定して下さい。"}},
        {{"0", "0", "abc", ""},
         {"販売価格設定テーブルのヤフオク価格下限は1以上を設定して下さい。",
          "販売価格設定テーブルのヤフオク価格上限は1以上を設定して下さい。",
          "販売価格設定テーブルの倍率は実数値を設定して下さい。", "販売価格設定テーブルの追加額を設定して下さい。"}},
        {{"1.0", "2", "1.5", "3"}, {"販売価格設定テーブルのヤフオク価格下限は整数値を設定して下さい。"}},
    };
    for (const CheckCase& c : cases) {
        // Many rows start with the same lower limit "1", so the multiplier is added to tell them
        // apart, as in "1,inf".
        SCOPED_TRACE(c.fields[0].value_or("") + "," + c.fields[2].value_or(""));
        expectCase(c, [](const Texts& f) { return checkPriceTable(f[0], f[1], f[2], f[3]); });
    }
}

// The start amount may be 0, but the rate and the postage start at 1, so "-1", "0", "0" gives
// three messages. "1e3" is no integer here, although its value is whole.
TEST_F(EditorChecks, DefStopperRow) {
    const std::vector<CheckCase> cases = {
        {{"0", "1", "1"}, {}},  // a start amount of 0 is fine
        {{"3000", "15", "700"}, {}},
        {{"-1", "0", "0"},
         {"赤字ストッパーの開始金額は0以上を設定して下さい。", "赤字ストッパーの割合は1以上を設定して下さい。",
          "赤字ストッパーの送料は1以上を設定して下さい。"}},
        {{"", "1.5", std::nullopt},
         {"赤字ストッパーの開始金額を設定して下さい。", "赤字ストッパーの割合は整数値を設定して下さい。",
          "赤字ストッパーの送料を設定して下さい。"}},
        {{"1000", "10", "送料"}, {"赤字ストッパーの送料は整数値を設定して下さい。"}},
        {{"-99999999999999999999", "10", "1e3"},
         {"赤字ストッパーの開始金額は0以上を設定して下さい。", "赤字ストッパーの送料は整数値を設定して下さい。"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.fields[0].value_or("<absent>"));
        expectCase(c, [](const Texts& f) { return checkDefStopper(f[0], f[1], f[2]); });
    }
}

}  // namespace
}  // namespace torineo
