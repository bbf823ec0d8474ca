#pragma once
// One keyword search through the marketplace's own search box.

#include <chrono>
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

// Opens the marketplace's home page, searches for the keyword and gives the
// parsed result page. Any failure (time-out, missing element, ended session,
// absent keyword) gives failure without a log entry: the caller decides how
// often to try again.
AmazonSearchResult getAmazonSearch(WebDriverSession& driver, const std::optional<std::string>& keyword);

}  // namespace torineo
