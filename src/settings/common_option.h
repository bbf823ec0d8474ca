#pragma once
// The common options file "./defFolder/共通定義.txt": every user option of the
// search and the listing output, held in the session's stcOption and
// stcYahooStopNo.

#include <optional>
#include <string>
#include <vector>

#include "records/option_record.h"

namespace torineo {

struct [[nodiscard]] CommonOptionResult {
    bool failed = false;
    // setCommonOption: the text of each refusal it logged, in the order logged.
    std::vector<std::string> refusals{};
};

// The arguments of setCommonOption, in the order they are tested. An absent
// argument leaves its option unchanged. Texts are read by the number test;
// a long long counts as an integer and a double as a real. Every member has
// an initializer so that callers can name only the arguments they pass.
struct CommonOptionInput {
    std::optional<OptionValue> yahooStartPageNum{};
    std::optional<OptionValue> yahooEndPageNum{};
    std::optional<OptionValue> yahooMinPrice{};
    std::optional<OptionValue> yahooRatingSum{};
    std::optional<OptionValue> yahooRatingGood{};
    std::optional<OptionValue> yahooBoundary{};
    std::optional<std::string> yahooExtractOrder{};
    std::optional<std::string> yahooBidFilter{};
    std::optional<std::string> yahooPromptFilter{};
    std::optional<std::vector<std::string>> yahooComment{};
    std::optional<OptionValue> yahooRemainingTime{};
    std::optional<OptionValue> amazonPageNum{};
    std::optional<OptionValue> picRate{};
    std::optional<OptionValue> amazonTempFileNum{};
    std::optional<OptionValue> priceMult{};
    std::optional<OptionValue> point{};
    std::optional<std::vector<PriceRow>> priceTable{};
    std::optional<std::vector<StopperRow>> defStopper{};
    std::optional<std::vector<OptionValue>> daysToShip{};
    std::optional<OptionValue> networkErrRetryCount{};
    std::optional<OptionValue> networkErrRetryTime{};
    std::optional<OptionValue> yahooDriverCount{};
    std::optional<OptionValue> yahooDriverTimmer{};
    std::optional<OptionValue> amazonDriverCount{};
    std::optional<OptionValue> amazonDriverTimmer{};
};

// Reads the file and hands all its values to setCommonOption in one call;
// the stop count, when the file holds one, goes to `stopNo`. A missing file
// changes nothing.
CommonOptionResult readCommonOption(option_Ty& options, long long& stopNo);

// Tests each present argument against its rule; stores those that pass in
// `options` and logs each one that fails (code and field name), going on
// after a failure.
CommonOptionResult setCommonOption(const CommonOptionInput& input, option_Ty& options);

// Replaces the file with `options` and the stop count `stopNo`. The settings
// folder must exist.
CommonOptionResult writeCommonOption(const option_Ty& options, long long stopNo);

}  // namespace torineo
