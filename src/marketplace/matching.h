#pragma once
// The marketplace stage of a search term: every item not yet finished is
// matched against the marketplace's results and handed to the batch output.

#include <cstddef>
#include <string_view>

namespace torineo {

inline constexpr std::string_view CHROME_DRIVER_STAGE_ERROR = "Chromeドライバエラー";

struct [[nodiscard]] AmazonInfoResult {
    bool failed = false;
    bool cancelled = false;
};

// Matches the items of the term at `startRowPos` from its exitAmazonRow to
// the end of stcSearchResult. Ends with failure when no browser session
// starts or an item cannot be finished; "picFolder" is removed in every case.
AmazonInfoResult getAmazonInfo(std::size_t startRowPos);

struct [[nodiscard]] FinalProcessResult {
    bool failed = false;
};

// Finishes item `resultRowPos`: the result files, then the marketplace
// intermediate file, each written when the item closes a batch.
FinalProcessResult finalProcess(std::size_t searchRowPos, std::size_t resultRowPos);

}  // namespace torineo
