#pragma once
// Trimming white space, Unicode-aware: the ideographic space U+3000 that
// Japanese input produces counts as white space like the ASCII blanks.

#include <string>
#include <string_view>

namespace torineo {

bool isWhiteSpace(char32_t c);

// The text without white space at either end.
std::string trimBlanks(std::string_view text);

}  // namespace torineo
