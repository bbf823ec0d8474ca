#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/code_points.h"
#include "core/failure.h"
#include "core/trim.h"
#include "core/unicode_digits.h"
#include "core/value_tests.h"

namespace torineo {

namespace {

// The text in ASCII, ready for from_chars: blanks and underscores dropped,
// every decimal digit made ASCII, a leading '+' removed. Only called on texts
// that the number test accepted, so no other character can occur.
std::string plainNumber(std::string_view text) {
    std::string ascii;
    for (const CodePoint& c : codePoints(text)) {
        if (c.value == '_' || isWhiteSpace(c.value)) continue;
        if (c.value < 0x80) {
            ascii += static_cast<char>(c.value);
        } else if (const int digit = decimalDigitValue(c.value); digit >= 0) {
            ascii += static_cast<char>('0' + digit);
        } else {
            raiseFailure("unexpected character in the number " + std::string(text));
        }
    }
    if (ascii.starts_with('+')) ascii.erase(0, 1);
    return ascii;
}

template <typename Number>
Number parsePlain(std::string_view text) {
    const std::string plain = plainNumber(text);
    Number value{};
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc{} || end != plain.data() + plain.size()) {
        raiseFailure("the number " + std::string(text) + " is out of range");
    }
    return value;
}

}  // namespace

long long toInteger(std::string_view text) {
    if (isNum(std::string(text)) != INTEGER_NUMBER) raiseFailure("not an integer: " + std::string(text));
    return parsePlain<long long>(text);
}

double toReal(std::string_view text) {
    if (isNum(std::string(text)) == NOT_A_NUMBER) raiseFailure("not a number: " + std::string(text));
    return parsePlain<double>(text);
}

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    // Fixed notation of the largest double is 309 digits; the smallest
    // subnormal needs 326 characters.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc{}) raiseFailure("cannot write a real number");
    std::string text(buffer, end);
    if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace torineo
