/*
 * Trims by whole code points, then cuts the original bytes once, so a multi-byte blank is never
 * split.
 */
#include "core/trim.h"

#include "core/code_points.h"

namespace torineo {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string trimBlanks(std::string_view text) {
    const std::vector<CodePoint> characters = codePoints(text);
    std::size_t first = 0;
    std::size_t last = characters.size();
    while (first < last && isWhiteSpace(characters[first].value)) ++first;
    while (last > first && isWhiteSpace(characters[last - 1].value)) --last;
    if (first == last) return {};
    const std::size_t begin = characters[first].start;
    // The start and length are byte offsets: for U+3000 followed by "ab ", begin is 3 and the cut
    // is 4 + 1 - 3 = 2 bytes.
    return std::string(text.substr(begin, characters[last - 1].start + characters[last - 1].length - begin));
}

}  // namespace torineo
