#pragma once
// Byte <-> text conversions for the encodings the program reads and writes.
// Decoders give UTF-8 text, or nothing when any byte sequence is invalid in
// that encoding. They agree byte for byte with the reference code pages:
// Shift_JIS is JIS X 0201 (0x5C and 0x7E stay backslash and tilde) plus
// JIS X 0208; cp932 is Microsoft's code page 932.

#include <optional>
#include <string>
#include <string_view>

namespace torineo {

std::optional<std::string> decodeShiftJis(std::string_view bytes);
std::optional<std::string> decodeCp932(std::string_view bytes);
// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isStrictUtf8(std::string_view bytes);
// The bytes when they are strict UTF-8. A byte-order mark is kept as U+FEFF.
std::optional<std::string> decodeUtf8(std::string_view bytes);

// cp932 bytes for UTF-8 text, or nothing when some character has no cp932 form.
std::optional<std::string> encodeCp932(std::string_view text);

// Feeds the bytes to the encoding detector one line (up to and including each
// LF) at a time until it is sure or the bytes end; the name it reports, if any.
std::optional<std::string> detectEncoding(std::string_view bytes);

// Decodes with a named encoding (as the detector names it). Throws when the
// encoding is unknown or the bytes do not decode.
std::string decodeWithEncoding(std::string_view bytes, const std::string& encodingName);

}  // namespace torineo
