#pragma once
// The three fixed filter menus of the auction search and the tests of a text
// against them. Each test gives true (failure) when the text is not acceptable;
// an absent or empty text is acceptable.

#include <optional>
#include <string>
#include <vector>

namespace torineo {

bool checkYahooExtractOrder(const std::optional<std::string>& text);
bool checkYahooBidFilter(const std::optional<std::string>& text);
bool checkYahooPromptFilter(const std::optional<std::string>& text);

// Moves the chosen value to the front of the list of most recent choices,
// unless it is already first. An empty choice changes nothing.
void keepChoiceFirst(std::vector<std::string>& recentChoices, const std::string& chosen);

}  // namespace torineo
