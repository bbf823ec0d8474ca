/*
 * Tests a text against fixed menus by exact match, one template serving the three public tests,
 * and keeps a list of choices with the latest first.
 */
#include "settings/filter_menus.h"

#include <algorithm>

#include "core/constants.h"

namespace torineo {

namespace {
template <std::size_t N>
bool failsMenu(const std::optional<std::string>& text, const std::array<std::string_view, N>& menu) {
    if (!text || text->empty()) return false;
    return std::find(menu.begin(), menu.end(), *text) == menu.end();
}
}  // namespace

bool checkYahooExtractOrder(const std::optional<std::string>& text) {
    return failsMenu(text, YAHOO_EXTRACT_ORDER_DEFINE);
}

bool checkYahooBidFilter(const std::optional<std::string>& text) { return failsMenu(text, YAHOO_BID_FILTER_DEFINE); }

bool checkYahooPromptFilter(const std::optional<std::string>& text) {
    return failsMenu(text, YAHOO_PROMPT_FILTER_DEFINE);
}

void keepChoiceFirst(std::vector<std::string>& recentChoices, const std::string& chosen) {
    if (chosen.empty()) return;
    if (!recentChoices.empty() && recentChoices.front() == chosen) return;
    // The old copy goes before the new one is inserted, so a value never gains a second place: {a,
    // b, c} with c chosen becomes {c, a, b}. A new value makes the list one longer, with no upper
    // limit here.
    if (auto found = std::find(recentChoices.begin(), recentChoices.end(), chosen); found != recentChoices.end()) {
        recentChoices.erase(found);
    }
    recentChoices.insert(recentChoices.begin(), chosen);
}

}  // namespace torineo
