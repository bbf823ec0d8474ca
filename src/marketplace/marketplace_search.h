#pragma once
// One keyword search through the marketplace's own search box.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "browser/webdriver_session.h"
#include "core/html.h"

namespace torineo {

inline constexpr std::string_view AMAZON_SEARCH_BOX_ID = "twotabsearchtextbox";
inline constexpr std::string_view AMAZON_SEARCH_BUTTON_ID = "nav-search-submit-button";
// Lets the result page settle after the search button was clicked.
inline constexpr std::chrono::seconds AMAZON_SEARCH_PAUSE{2};

struct [[nodiscard]] AmazonSearchResult {
    bool failed = false;
    std::optional<HtmlDocument> page;
};

// Work done while the result page settles: it gets the page as it is after
// the click and the moment the pause ends, and its time counts towards the
// pause. It gives false when the page is not yet the one the click asked for
// (the browser may not have started loading it): the page is then read again
// shortly, as long as the pause lasts.
using WhileSettling = std::function<bool(const HtmlDocument& page, std::chrono::steady_clock::time_point settled)>;

// Opens the marketplace's home page, searches for the keyword and gives the
// parsed result page as it is once the pause after the click is over. Any
// failure (time-out, missing element, ended session, absent keyword) gives
// failure without a log entry: the caller decides how often to try again.
AmazonSearchResult getAmazonSearch(WebDriverSession& driver, const std::optional<std::string>& keyword,
                                   const WhileSettling& whileSettling = {});

}  // namespace torineo
