// Text decoding and detection: any bytes, no crash; a text read in cp932 or
// UTF-8 is written back to bytes that read as the same text.
#include <cstdint>

#include "core/text_codec.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> shiftJis = decodeShiftJis(bytes);
    const std::optional<std::string> cp932 = decodeCp932(bytes);
    const std::optional<std::string> utf8 = decodeUtf8(bytes);
    if (const std::optional<std::string> name = detectEncoding(bytes)) {
        try {
            std::ignore = decodeWithEncoding(bytes, *name);
        } catch (const std::exception&) {
            // A detected encoding that still fails on the bytes is a handled failure.
        }
    }
    if (cp932) {
        const std::optional<std::string> written = encodeCp932(*cp932);
        fuzz::require(written && decodeCp932(*written) == cp932, "cp932 text reads back the same");
    }
    if (shiftJis) fuzz::require(cp932.has_value(), "Shift_JIS text is also cp932 text");
    if (utf8) fuzz::require(decodeUtf8(*utf8) == utf8, "UTF-8 text is its own bytes");
    return 0;
}
