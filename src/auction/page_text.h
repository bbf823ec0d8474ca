#pragma once
// Text edits applied to what the auction pages show.

#include <string>
#include <string_view>

namespace torineo {

// Every occurrence of `from` replaced by `to`, left to right, without rescanning.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Every run of blanks and ideographic spaces made one blank, every LF, CR and
// literal "<br>" removed, and the ends trimmed.
std::string tidyDescription(std::string_view text);

// A seller name as shown, without "さん", ideographic spaces and blanks.
std::string tidySellerName(std::string_view text);

// The text without CR and LF.
std::string withoutLineBreaks(std::string_view text);

}  // namespace torineo
