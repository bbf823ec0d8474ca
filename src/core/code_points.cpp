/*
 * Splits UTF-8 text into characters with their byte ranges. codePoints calls decodeAt at each
 * position and moves on by the length it returns, which is at least 1, so the loop ends.
 */
#include "core/code_points.h"

namespace torineo {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

CodePoint decodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, pos, 1};
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) return {REPLACEMENT, pos, 1};
    // Keeps the payload bits of the lead byte. For E3 81 82 the mask is 0x0F: 3, then 0xC1, then
    // U+3042.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return {REPLACEMENT, pos, 1};
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length; rejects overlong forms such as C0 80, which decodes to 0, below 0x80.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {REPLACEMENT, pos, 1};
    return {code, pos, length};
}

}  // namespace

std::vector<CodePoint> codePoints(std::string_view text) {
    std::vector<CodePoint> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        characters.push_back(decodeAt(text, pos));
        pos += characters.back().length;
    }
    return characters;
}

// A genuine U+FFFD in the text takes three bytes, so the length tells the two apart.
bool isMalformed(const CodePoint& character) { return character.value == REPLACEMENT && character.length == 1; }

}  // namespace torineo
