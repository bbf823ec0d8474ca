/*
 * Makes text encodable in cp932 one character at a time: a character that encodes on its own is
 * kept, and any other goes to the caller's replacement, which drops it or writes its bytes as
 * percent escapes.
 */
#include "listing/cp932_fields.h"

#include "core/code_points.h"
#include "core/text_codec.h"

namespace torineo {

namespace {

bool hasCp932Form(std::string_view character) { return encodeCp932(character).has_value(); }

template <typename Replace>
std::string mapUnrepresentable(std::string_view text, Replace replace) {
    std::string kept;
    kept.reserve(text.size());
    for (const CodePoint& c : codePoints(text)) {
        const std::string_view character = text.substr(c.start, c.length);
        if (hasCp932Form(character)) {
            kept += character;
        } else {
            replace(kept, character);
        }
    }
    return kept;
}

}  // namespace

std::string cp932Filtered(std::string_view text) {
    return mapUnrepresentable(text, [](std::string&, std::string_view) {});
}

std::string cp932SafeAddress(std::string_view address) {
    return mapUnrepresentable(address, [](std::string& kept, std::string_view character) {
        constexpr char HEX[] = "0123456789ABCDEF";
        for (const char byte : character) {
            // Unsigned, because a negative char would shift to a negative index. Byte 0xE3 gives
            // the digits E and 3, so "%E3"; a character of three bytes becomes nine characters.
            const auto value = static_cast<unsigned char>(byte);
            kept += '%';
            kept += HEX[value >> 4];
            kept += HEX[value & 0x0F];
        }
    });
}

}  // namespace torineo
