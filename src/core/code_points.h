#pragma once
// Walking UTF-8 text one character at a time.

#include <string_view>
#include <vector>

namespace torineo {

struct CodePoint {
    char32_t value;
    std::size_t start;   // byte offset in the text
    std::size_t length;  // bytes
};

// The characters of the text in order. A byte that starts no valid sequence
// (malformed, overlong, a surrogate, past U+10FFFF) counts as one character
// U+FFFD of length 1, so every byte belongs to one.
std::vector<CodePoint> codePoints(std::string_view text);

// True for the stand-in of a byte that starts no valid sequence.
bool isMalformed(const CodePoint& character);

}  // namespace torineo
