#include "core/code_points.h"

namespace torineo {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

CodePoint decodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, pos, 1};
    const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) return {REPLACEMENT, pos, 1};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return {REPLACEMENT, pos, 1};
        code = (code << 6) | (next & 0x3F);
    }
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

}  // namespace torineo
