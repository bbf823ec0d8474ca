#pragma once
// The marketplace stage of a search term: every item not yet finished is
// matched against the marketplace's results and reported to the run, which
// writes it out.

#include <cstddef>
#include <functional>
#include <string_view>

#include "browser/webdriver_session.h"
#include "records/option_record.h"
#include "records/search_run_lists.h"

namespace torineo {

inline constexpr std::string_view CHROME_DRIVER_STAGE_ERROR = "Chromeドライバエラー";

struct [[nodiscard]] AmazonInfoResult {
    bool failed = false;
    bool cancelled = false;
};

// The run's answer to a finished item (its row in the item list): false when
// it could not write the item out (logged), which ends the stage with failure.
using ItemFinished = std::function<bool(std::size_t row)>;

// Matches the items of `term` from its exitAmazonRow to the end of the item
// list, reporting each one finished, dropped or not. Ends with failure when
// no browser session starts or an item cannot be finished; "picFolder" is
// removed in every case. The stage's browser sessions are ended when it
// returns; `ending` holds what is left of their end.
AmazonInfoResult getAmazonInfo(const RunTerm& term, const option_Ty& options, EndingSessions& ending,
                               const ItemFinished& itemFinished);

}  // namespace torineo
