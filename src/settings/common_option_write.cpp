/*
 * Turns the options and the stop count into tag lines, each followed by its value lines, and hands
 * the finished list to the settings file writer. OptionLines gathers the lines, and the valueText
 * overloads and rowText format what goes into them. Options that are absent and lists that are
 * empty leave no tag behind.
 */
#include "core/constants.h"
#include "core/error_log.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "settings/common_option.h"
#include "settings/common_option_tags.h"
#include "settings/settings_file.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

// The reader splits at the comma alone and keeps the blank, so "90, 5" comes back as "90" and "
// 5".
constexpr std::string_view CELL_SEPARATOR = ", ";

std::string valueText(long long value) { return std::to_string(value); }
std::string valueText(double value) { return realText(value); }
std::string valueText(const std::string& value) { return oneLine(value); }
// The overload is picked by the type held. The three above must stay declared before this one, or
// the lambda would not find them.
std::string valueText(const OptionValue& value) {
    return std::visit([](const auto& held) { return valueText(held); }, value);
}

// Joins the cells into one value line: 0, 10 and 500 become "0, 10, 500". The reader drops a row
// with any other number of pieces, so each cell must be written, zeros included.
template <typename Row>
std::string rowText(const Row& row) {
    std::string text;
    for (const OptionValue& cell : row) text += (text.empty() ? "" : std::string(CELL_SEPARATOR)) + valueText(cell);
    return text;
}

class OptionLines {
public:
    std::vector<std::string> lines;

    void section(std::string_view tag) { lines.emplace_back(tag); }
    // The tab is layout only. The reader trims a line before testing it for '#' or a tag, so the
    // indent does not protect a value that looks like either.
    void value(const std::string& text) { lines.push_back("\t" + text); }

    template <typename Value>
    void single(std::string_view tag, const Value& field) {
        section(tag);
        value(valueText(field));
    }

    // An absent option must not leave a bare tag, because the reader would pass an empty value on
    // to that field's test.
    template <typename Value>
    void single(std::string_view tag, const std::optional<Value>& field) {
        if (field) single(tag, *field);
    }

    template <typename Item>
    void list(std::string_view tag, const std::vector<Item>& items, std::string (*text)(const Item&)) {
        if (items.empty()) return;
        section(tag);
        for (const Item& item : items) value(text(item));
    }
};

// The order sets only the layout, since the reader finds sections by their tag.
std::vector<std::string> optionLines(const option_Ty& options, long long stopNo) {
    const comdef_Ty& comdef = options.comdef;
    const pricItem_Ty& pricItem = options.pricItem;
    OptionLines out;
    out.single(TAG_YAHOO_START_PAGE, comdef.yahooStartPageNum);
    out.single(TAG_YAHOO_END_PAGE, comdef.yahooEndPageNum);
    out.single(TAG_YAHOO_MIN_PRICE, comdef.yahooMinPrice);
    out.single(TAG_YAHOO_RATING_SUM, comdef.yahooRatingSum);
    out.single(TAG_YAHOO_RATING_GOOD, comdef.yahooRatingGood);
    out.single(TAG_YAHOO_BOUNDARY, comdef.yahooBoundary);
    out.single(TAG_YAHOO_EXTRACT_ORDER, comdef.yahooExtractOrder);
    out.single(TAG_YAHOO_BID_FILTER, comdef.yahooBidFilter);
    out.single(TAG_YAHOO_PROMPT_FILTER, comdef.yahooPromptFilter);
    out.list<std::string>(TAG_YAHOO_COMMENT, options.yahooComment, valueText);
    out.single(TAG_YAHOO_REMAINING_TIME, comdef.yahooRemainingTime);
    out.single(TAG_AMAZON_PAGE_NUM, comdef.amazonPageNum);
    out.single(TAG_PIC_RATE, comdef.picRate);
    // Both are needed, as the reader takes this line only with exactly two pieces.
    if (pricItem.priceMult && pricItem.point) {
        out.section(TAG_PRICE_ITEMS);
        out.value(valueText(*pricItem.priceMult) + std::string(CELL_SEPARATOR) + valueText(*pricItem.point));
    }
    out.list<PriceRow>(TAG_PRICE_TABLE, options.priceTable, rowText);
    out.list<StopperRow>(TAG_DEF_STOPPER, options.defStopper, rowText);
    // The lambda is needed because valueText takes a long long by value, which does not fit the
    // pointer type `list` expects.
    out.list<long long>(TAG_DAYS_TO_SHIP, options.daysToShip, [](const long long& days) { return valueText(days); });
    out.single(TAG_AMAZON_TEMP_FILE_NUM, options.amazonTempFileNum);
    out.single(TAG_RETRY_COUNT, options.networkErrRetryCount);
    out.single(TAG_RETRY_TIME, options.networkErrRetryTime);
    // No limit (0 or less) is the default and is left out.
    if (stopNo > 0) out.single(TAG_YAHOO_STOP_NO, stopNo);
    out.single(TAG_YAHOO_DRIVER_COUNT, options.yahooDriverCount);
    out.single(TAG_YAHOO_DRIVER_TIMMER, options.yahooDriverTimmer);
    out.single(TAG_AMAZON_DRIVER_COUNT, options.amazonDriverCount);
    out.single(TAG_AMAZON_DRIVER_TIMMER, options.amazonDriverTimmer);
    return out.lines;
}

}  // namespace

CommonOptionResult writeCommonOption(const option_Ty& options, long long stopNo) {
    try {
        // The lines are complete before the write starts, so a failure while formatting never
        // reaches the file.
        writeSettingsFile(COMMON_NAME, optionLines(options, stopNo));
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
