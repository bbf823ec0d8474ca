#include <algorithm>
#include <functional>
#include <limits>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/trim.h"
#include "settings/common_option.h"
#include "settings/common_option_tags.h"
#include "settings/settings_file.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

constexpr int WRONG_VALUE_CODE = 10;

// What the walk over the file has gathered for setCommonOption.
struct Collected {
    CommonOptionInput input;
    bool damaged = false;  // a damaged tag line was logged
    std::optional<long long> stopNo;
};

// One section of the file. `apply` takes one value line and says whether the
// section stays open for the next one; `missing`, where set, gives the
// section's field the empty value when no value line follows its tag, so
// that the field's own test refuses it instead of leaving it out unseen.
struct Section {
    std::string_view tag;
    std::function<bool(Collected&, const std::string&)> apply;
    std::function<void(Collected&)> missing = {};
};

std::vector<std::string> splitAtCommas(const std::string& line) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
        pieces.push_back(line.substr(start, comma - start));
    }
    pieces.push_back(line.substr(start));
    return pieces;
}

template <typename Value>
Section textSection(std::string_view tag, std::optional<Value> CommonOptionInput::*field) {
    return {tag,
            [field](Collected& c, const std::string& line) {
                c.input.*field = line;
                return false;
            },
            [field](Collected& c) { c.input.*field = Value(std::string()); }};
}

// The retry and driver sections (and the stop count) are converted as they
// are read: a text that is no integer fails the whole read. An integer too
// large for 64 bits goes on as text, to be refused as out of its range.
Section integerSection(std::string_view tag, std::optional<OptionValue> CommonOptionInput::*field) {
    return {tag,
            [field](Collected& c, const std::string& line) {
                const std::optional<long long> number = fittingInteger(line);
                c.input.*field = number ? OptionValue(*number) : OptionValue(line);
                return false;
            },
            [field](Collected& c) { c.input.*field = OptionValue(std::string()); }};
}

// Any count beyond 64 bits takes every item of a page (a huge positive one)
// or means no limit (a huge negative one), just as the largest one does.
long long stopCount(const std::string& line) {
    if (const std::optional<long long> number = fittingInteger(line)) return *number;
    return line.find('-') != std::string::npos ? 0 : std::numeric_limits<long long>::max();
}

Section listSection(std::string_view tag, std::function<void(CommonOptionInput&, const std::string&)> append) {
    return {tag, [append](Collected& c, const std::string& line) {
                append(c.input, line);
                return true;
            }};
}

// A row of exactly N comma-separated pieces, kept with their blanks; a line
// of any other count gives nothing.
template <std::size_t N>
std::optional<std::array<OptionValue, N>> rowOf(const std::string& line) {
    const std::vector<std::string> pieces = splitAtCommas(line);
    if (pieces.size() != N) return std::nullopt;
    std::array<OptionValue, N> row;
    for (std::size_t i = 0; i < N; ++i) row[i] = pieces[i];
    return row;
}

bool applyPriceItems(Collected& c, const std::string& line) {
    if (auto row = rowOf<2>(line)) {
        c.input.priceMult = (*row)[0];
        c.input.point = (*row)[1];
    }
    return false;
}

// At most DEF_STOPPER_MAX_ROWS rows in all, however often the tag occurs:
// the table holds no more, and a save writes back what was read. The value
// line after them closes the section and is dropped with the rest.
bool applyStopperRow(Collected& c, const std::string& line) {
    if (c.input.defStopper->size() >= DEF_STOPPER_MAX_ROWS) return false;
    if (auto row = rowOf<3>(line)) c.input.defStopper->push_back(*row);
    return true;
}

const std::vector<Section>& sections() {
    using I = CommonOptionInput;
    static const std::vector<Section> all = {
        textSection(TAG_YAHOO_START_PAGE, &I::yahooStartPageNum),
        textSection(TAG_YAHOO_END_PAGE, &I::yahooEndPageNum),
        textSection(TAG_YAHOO_MIN_PRICE, &I::yahooMinPrice),
        textSection(TAG_YAHOO_RATING_SUM, &I::yahooRatingSum),
        textSection(TAG_YAHOO_RATING_GOOD, &I::yahooRatingGood),
        textSection(TAG_YAHOO_BOUNDARY, &I::yahooBoundary),
        textSection(TAG_YAHOO_EXTRACT_ORDER, &I::yahooExtractOrder),
        textSection(TAG_YAHOO_BID_FILTER, &I::yahooBidFilter),
        textSection(TAG_YAHOO_PROMPT_FILTER, &I::yahooPromptFilter),
        listSection(TAG_YAHOO_COMMENT, [](I& in, const std::string& line) { in.yahooComment->push_back(line); }),
        textSection(TAG_YAHOO_REMAINING_TIME, &I::yahooRemainingTime),
        textSection(TAG_AMAZON_PAGE_NUM, &I::amazonPageNum),
        textSection(TAG_PIC_RATE, &I::picRate),
        textSection(TAG_AMAZON_TEMP_FILE_NUM, &I::amazonTempFileNum),
        {TAG_PRICE_ITEMS, applyPriceItems},
        listSection(TAG_PRICE_TABLE,
                    [](I& in, const std::string& line) {
                        if (auto row = rowOf<4>(line)) in.priceTable->push_back(*row);
                    }),
        {TAG_DEF_STOPPER, applyStopperRow},
        listSection(TAG_DAYS_TO_SHIP, [](I& in, const std::string& line) { in.daysToShip->push_back(line); }),
        {TAG_YAHOO_STOP_NO,
         [](Collected& c, const std::string& line) {
             c.stopNo = stopCount(line);
             return false;
         }},
        integerSection(TAG_RETRY_COUNT, &I::networkErrRetryCount),
        integerSection(TAG_RETRY_TIME, &I::networkErrRetryTime),
        integerSection(TAG_YAHOO_DRIVER_COUNT, &I::yahooDriverCount),
        integerSection(TAG_YAHOO_DRIVER_TIMMER, &I::yahooDriverTimmer),
        integerSection(TAG_AMAZON_DRIVER_COUNT, &I::amazonDriverCount),
        integerSection(TAG_AMAZON_DRIVER_TIMMER, &I::amazonDriverTimmer),
    };
    return all;
}

const Section* sectionOf(const std::string& tagLine) {
    for (const Section& section : sections()) {
        if (section.tag == tagLine) return &section;
    }
    return nullptr;
}

// Sections that never occur are passed absent, but the lists empty and the
// driver values 0.
Collected emptyCollection() {
    Collected c;
    c.input.yahooComment.emplace();
    c.input.priceTable.emplace();
    c.input.defStopper.emplace();
    c.input.daysToShip.emplace();
    c.input.yahooDriverCount = 0LL;
    c.input.yahooDriverTimmer = 0LL;
    c.input.amazonDriverCount = 0LL;
    c.input.amazonDriverTimmer = 0LL;
    return c;
}

bool isControl(char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; }

// A tag line holding control characters (a NUL from a damaged disk or a bad
// copy) names a section that cannot be read: it is logged with the line,
// controls shown as U+FFFD, rather than passed over like a tag of another
// program.
void logDamagedTag(Collected& c, const std::string& line) {
    std::string shown;
    for (const char character : line) shown += isControl(character) ? std::string("\uFFFD") : std::string(1, character);
    outputErrorLog(WRONG_VALUE_CODE, shown, std::nullopt);
    c.damaged = true;
}

Collected collect(const std::string& text) {
    Collected collected = emptyCollection();
    const Section* open = nullptr;
    bool valueRead = false;
    const auto close = [&] {
        if (open != nullptr && !valueRead && open->missing) open->missing(collected);
        open = nullptr;
    };
    for (const std::string& rawLine : splitLines(withoutByteOrderMark(text))) {
        // A tab inside a value (pasted into the file by hand) reads as a blank,
        // as the program writes it.
        const std::string line = trimBlanks(oneLine(rawLine));
        if (line.empty() || line.starts_with('#')) continue;
        if (isTagLine(line)) {
            close();
            open = sectionOf(line);
            valueRead = false;
            if (open == nullptr && std::any_of(line.begin(), line.end(), isControl)) logDamagedTag(collected, line);
        } else if (open != nullptr) {
            valueRead = true;
            if (!open->apply(collected, line)) open = nullptr;
        }
    }
    close();
    return collected;
}

}  // namespace

CommonOptionResult readCommonOption(option_Ty& options, long long& stopNo) {
    try {
        const auto [failed, exists, text] = readSettingsFile(COMMON_NAME);
        if (failed) return {true};
        if (!exists) return {false};
        if (!text) raiseFailure("the common options file's encoding could not be recognised");
        const Collected collected = collect(*text);
        if (collected.stopNo) stopNo = *collected.stopNo;
        const bool refused = setCommonOption(collected.input, options).failed;
        return {refused || collected.damaged};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
