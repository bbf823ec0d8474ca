#include <algorithm>
#include <cctype>

#include "core/failure.h"
#include "core/html.h"
#include "core/text_codec.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string decodeNamed(std::string_view bytes, const std::string& encoding) {
    if (upperAscii(encoding) != "SHIFT_JIS") return decodeWithEncoding(bytes, encoding);
    if (auto text = decodeShiftJis(bytes)) return *text;
    // Pages that call themselves Shift_JIS are written with Microsoft's code
    // page as a rule; one circled digit must not cost the whole page.
    if (auto text = decodeCp932(bytes)) return *text;
    raiseFailure("the page does not decode as Shift_JIS");
}

}  // namespace

std::string decodePageBody(std::string_view bytes) {
    const std::optional<std::string> encoding = detectEncoding(bytes);
    if (!encoding) raiseFailure("the encoding of the page is not recognised");
    std::string text = decodeNamed(bytes, *encoding);
    if (text.starts_with(BYTE_ORDER_MARK)) text.erase(0, BYTE_ORDER_MARK.size());
    return text;
}

}  // namespace torineo
