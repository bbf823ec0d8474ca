#pragma once
// Splitting a line into fields, aware of quotes, apostrophes and brackets.

#include <string>
#include <string_view>
#include <vector>

namespace torineo {

// Cuts `strings` at every `sep`; a piece that opens with '"', '\'' or '['
// swallows the following pieces up to the first one ending with its closing
// mark, and the joined run loses its first and last character. Nothing else
// is interpreted (a doubled quote stays doubled).
std::vector<std::string> Split(std::string_view strings, char sep);
// The same fields as views into `strings`.
std::vector<std::string_view> SplitViews(std::string_view strings, char sep);

}  // namespace torineo
