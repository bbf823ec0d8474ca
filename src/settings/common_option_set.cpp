#include <algorithm>
#include <cmath>
#include <limits>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/number_text.h"
#include "core/value_tests.h"
#include "settings/common_option.h"
#include "settings/filter_menus.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

constexpr int INTEGER_CODE = 3;
constexpr int REAL_CODE = 4;
constexpr int WRONG_VALUE_CODE = 10;
constexpr double NO_UPPER_BOUND = std::numeric_limits<double>::infinity();

// The range a number must lie in (inclusive), the code logged when it does
// not, and the field name the log entry names.
struct Rule {
    double lowest;
    double highest;
    int rangeCode;
    std::string_view fieldName;
};

// Bounds and codes stay paired as the program has always logged them, even
// where the code's text names another bound: days to ship need 1 but log
// "0 以上" (6), the driver values need 0 but log "1 以上" (5).
constexpr Rule START_PAGE{1, NO_UPPER_BOUND, 5, "共通情報:ヤフオク開始ページ数"};
constexpr Rule END_PAGE{1, NO_UPPER_BOUND, 5, "共通情報:ヤフオク終了ページ数"};
constexpr Rule MIN_PRICE{1, NO_UPPER_BOUND, 5, "共通情報:ヤフオク最低出品価格"};
constexpr Rule RATING_SUM{0, NO_UPPER_BOUND, 6, "共通情報:ヤフオク総合評価"};
constexpr Rule RATING_GOOD{0.0, 100.0, 7, "共通情報:ヤフオク良い評価割合"};
constexpr Rule BOUNDARY{0.0, 100.0, 7, "共通情報:ヤフオク現在価格境界値"};
constexpr std::string_view EXTRACT_ORDER_NAME = "共通情報:ヤフオク抽出順";
constexpr std::string_view BID_FILTER_NAME = "共通情報:ヤフオク入札フィルター";
constexpr std::string_view PROMPT_FILTER_NAME = "共通情報:ヤフオク即決フィルター";
constexpr std::string_view COMMENT_NAME = "共通情報:ヤフオクコメント";
constexpr Rule REMAINING_TIME{1, NO_UPPER_BOUND, 5, "共通情報:ヤフオク残り時間"};
constexpr Rule AMAZON_PAGE_NUM{1, NO_UPPER_BOUND, 5, "共通情報:Amazon読込ページ数"};
constexpr Rule PIC_RATE{0.0, 100.0, 7, "共通情報:商品画像一致率"};
constexpr Rule AMAZON_TEMP_FILE_NUM{1, NO_UPPER_BOUND, 5, "共通情報:Amazon中間ファイル出力数"};
constexpr Rule PRICE_MULT{1, 100, 8, "価格設定項目情報:価格倍率"};
constexpr Rule POINT{1, 100, 8, "価格設定項目情報:ポイント"};
constexpr Rule PRICE_LOWER{1, NO_UPPER_BOUND, 5, "販売価格設定テーブル:ヤフオク価格下限"};
constexpr Rule PRICE_UPPER{1, NO_UPPER_BOUND, 5, "販売価格設定テーブル:ヤフオク価格上限"};
constexpr Rule MAGNIFICATION{1.0, NO_UPPER_BOUND, 9, "販売価格設定テーブル:倍率"};
constexpr Rule ADDITION{1, NO_UPPER_BOUND, 5, "販売価格設定テーブル:追加額"};
constexpr Rule STOPPER_START{0, NO_UPPER_BOUND, 6, "赤字ストッパー:開始金額"};
constexpr Rule STOPPER_PERCENTAGE{1, NO_UPPER_BOUND, 5, "赤字ストッパー:割合"};
constexpr Rule STOPPER_SHIPPING{1, NO_UPPER_BOUND, 5, "赤字ストッパー:送料"};
constexpr Rule DAYS_TO_SHIP{1, NO_UPPER_BOUND, 6, "発送までの日数"};
constexpr Rule RETRY_COUNT{1, NO_UPPER_BOUND, 5, "共通情報:通信エラーリトライ回数"};
constexpr Rule RETRY_TIME{1, NO_UPPER_BOUND, 5, "共通情報:通信エラーリトライ時間(秒)"};
constexpr Rule YAHOO_DRIVER_COUNT{0, NO_UPPER_BOUND, 5, "ヤフオクドライバ切替タイミング"};
constexpr Rule YAHOO_DRIVER_TIMMER{0, NO_UPPER_BOUND, 5, "ヤフオクドライバ待ち時間"};
constexpr Rule AMAZON_DRIVER_COUNT{0, NO_UPPER_BOUND, 5, "Amzonドライバ切替タイミング"};
constexpr Rule AMAZON_DRIVER_TIMMER{0, NO_UPPER_BOUND, 5, "Amazonドライバ待ち時間"};

// Logs one refused value and keeps its entry text for the caller to show.
void logRefusal(int code, std::string_view fieldName, std::vector<std::string>& refusals) {
    outputErrorLog(code, std::string(fieldName), std::nullopt);
    refusals.push_back(errorEntryText(code, std::string(fieldName)));
}

int numberKind(const OptionValue& value) {
    if (std::holds_alternative<long long>(value)) return INTEGER_NUMBER;
    if (std::holds_alternative<double>(value)) return REAL_NUMBER;
    return isNum(std::get<std::string>(value));
}

// An integer rule wants an integer (code 3), a real rule a number that is not
// an integer (code 4).
template <typename Number>
constexpr int wantedKind = std::is_same_v<Number, long long> ? INTEGER_NUMBER : REAL_NUMBER;

// Absent when the number lies beyond what the field's type holds.
template <typename Number>
std::optional<Number> converted(const OptionValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if constexpr (std::is_same_v<Number, long long>) {
            return fittingInteger(*text);
        } else {
            return fittingReal(*text);
        }
    }
    return std::get<Number>(value);
}

template <typename Number>
struct Checked {
    std::optional<Number> number;  // present when the kind passed
    bool passed = false;           // kind and range both passed
};

// Tests one value against its rule and logs the first part it breaks.
template <typename Number>
Checked<Number> checkNumber(const OptionValue& value, const Rule& rule, std::vector<std::string>& refusals) {
    const int kindCode = wantedKind<Number> == INTEGER_NUMBER ? INTEGER_CODE : REAL_CODE;
    if (numberKind(value) != wantedKind<Number>) {
        logRefusal(kindCode, rule.fieldName, refusals);
        return {};
    }
    // A whole number too large for its type is out of the field's range as
    // much as one past its bound; a real beyond the double range, "inf" or
    // "nan" is no number the field can hold.
    const std::optional<Number> number = converted<Number>(value);
    if (!number) {
        logRefusal(std::is_same_v<Number, long long> ? rule.rangeCode : kindCode, rule.fieldName, refusals);
        return {};
    }
    const auto compared = static_cast<double>(*number);
    if (!std::isfinite(compared)) {
        logRefusal(kindCode, rule.fieldName, refusals);
        return {};
    }
    if (!(compared >= rule.lowest && compared <= rule.highest)) {
        logRefusal(rule.rangeCode, rule.fieldName, refusals);
        return {number, false};
    }
    return {number, true};
}

class OptionSetter {
public:
    bool failed = false;
    std::vector<std::string> refusals;  // the entry text of each refusal logged, in order

    template <typename Number>
    void number(const std::optional<OptionValue>& argument, const Rule& rule, std::optional<Number>& field) {
        if (!argument) return;
        const Checked<Number> checked = checkNumber<Number>(*argument, rule, refusals);
        if (checked.passed) field = checked.number;
        failed |= !checked.passed;
    }

    void number(const std::optional<OptionValue>& argument, const Rule& rule, long long& field) {
        std::optional<long long> stored;
        number(argument, rule, stored);
        if (stored) field = *stored;
    }

    void menu(const std::optional<std::string>& argument, bool (*fails)(const std::optional<std::string>&),
              std::string_view fieldName, std::optional<std::string>& field) {
        if (!argument) return;
        if (fails(argument)) return refuse(WRONG_VALUE_CODE, fieldName);
        field = *argument;
    }

    // All six comments or none: the list is stored only when it passes whole.
    // Each must also come back as the same comment from the file, or the next
    // start would find fewer than six and refuse to start.
    void comments(const std::optional<std::vector<std::string>>& argument, std::vector<std::string>& field) {
        if (!argument) return;
        const bool complete = argument->size() == YAHOO_COMMENT_COUNT &&
                              std::none_of(argument->begin(), argument->end(), [](const std::string& comment) {
                                  return checkUndefined(comment) || !readsBackAsValue(comment);
                              });
        if (!complete) return refuse(WRONG_VALUE_CODE, COMMENT_NAME);
        field = *argument;
    }

    // A cell that fails keeps its row, holding 0 in its place.
    template <typename Number>
    OptionValue cell(const OptionValue& value, const Rule& rule) {
        const Checked<Number> checked = checkNumber<Number>(value, rule, refusals);
        failed |= !checked.passed;
        return checked.passed ? *checked.number : Number{0};
    }

    // A day count below 1 is logged and kept as converted; one that is no
    // integer is logged and kept as 0.
    long long dayCount(const OptionValue& value) {
        const Checked<long long> checked = checkNumber<long long>(value, DAYS_TO_SHIP, refusals);
        failed |= !checked.passed;
        return checked.number.value_or(0);
    }

private:
    void refuse(int code, std::string_view fieldName) {
        logRefusal(code, fieldName, refusals);
        failed = true;
    }
};

}  // namespace

CommonOptionResult setCommonOption(const CommonOptionInput& in, option_Ty& options) {
    OptionSetter set;
    try {
        comdef_Ty& comdef = options.comdef;
        set.number(in.yahooStartPageNum, START_PAGE, comdef.yahooStartPageNum);
        set.number(in.yahooEndPageNum, END_PAGE, comdef.yahooEndPageNum);
        set.number(in.yahooMinPrice, MIN_PRICE, comdef.yahooMinPrice);
        set.number(in.yahooRatingSum, RATING_SUM, comdef.yahooRatingSum);
        set.number(in.yahooRatingGood, RATING_GOOD, comdef.yahooRatingGood);
        set.number(in.yahooBoundary, BOUNDARY, comdef.yahooBoundary);
        set.menu(in.yahooExtractOrder, checkYahooExtractOrder, EXTRACT_ORDER_NAME, comdef.yahooExtractOrder);
        set.menu(in.yahooBidFilter, checkYahooBidFilter, BID_FILTER_NAME, comdef.yahooBidFilter);
        set.menu(in.yahooPromptFilter, checkYahooPromptFilter, PROMPT_FILTER_NAME, comdef.yahooPromptFilter);
        set.comments(in.yahooComment, options.yahooComment);
        set.number(in.yahooRemainingTime, REMAINING_TIME, comdef.yahooRemainingTime);
        set.number(in.amazonPageNum, AMAZON_PAGE_NUM, comdef.amazonPageNum);
        set.number(in.picRate, PIC_RATE, comdef.picRate);
        set.number(in.amazonTempFileNum, AMAZON_TEMP_FILE_NUM, options.amazonTempFileNum);
        set.number(in.priceMult, PRICE_MULT, options.pricItem.priceMult);
        set.number(in.point, POINT, options.pricItem.point);
        if (in.priceTable) {
            options.priceTable.clear();
            for (const PriceRow& row : *in.priceTable) {
                options.priceTable.push_back(
                    {set.cell<long long>(row[0], PRICE_LOWER), set.cell<long long>(row[1], PRICE_UPPER),
                     set.cell<double>(row[2], MAGNIFICATION), set.cell<long long>(row[3], ADDITION)});
            }
        }
        if (in.defStopper) {
            options.defStopper.clear();
            for (const StopperRow& row : *in.defStopper) {
                options.defStopper.push_back({set.cell<long long>(row[0], STOPPER_START),
                                              set.cell<long long>(row[1], STOPPER_PERCENTAGE),
                                              set.cell<long long>(row[2], STOPPER_SHIPPING)});
            }
        }
        if (in.daysToShip) {
            options.daysToShip.clear();
            for (const OptionValue& entry : *in.daysToShip) options.daysToShip.push_back(set.dayCount(entry));
        }
        set.number(in.networkErrRetryCount, RETRY_COUNT, options.networkErrRetryCount);
        set.number(in.networkErrRetryTime, RETRY_TIME, options.networkErrRetryTime);
        set.number(in.yahooDriverCount, YAHOO_DRIVER_COUNT, options.yahooDriverCount);
        set.number(in.yahooDriverTimmer, YAHOO_DRIVER_TIMMER, options.yahooDriverTimmer);
        set.number(in.amazonDriverCount, AMAZON_DRIVER_COUNT, options.amazonDriverCount);
        set.number(in.amazonDriverTimmer, AMAZON_DRIVER_TIMMER, options.amazonDriverTimmer);
        return {set.failed, set.refusals};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
