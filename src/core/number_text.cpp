#include "core/number_text.h"

#include <algorithm>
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

constexpr long long EXPONENT_LIMIT = 1'000'000'000;

// The power of ten of a plain decimal's leading digit (0 for 1 to 9.99...),
// with a written exponent of any length; from_chars reports a number too
// large and one too small alike, and this tells them apart.
long long decimalMagnitude(std::string_view plain) {
    if (plain.starts_with('-')) plain.remove_prefix(1);
    const std::size_t e = plain.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = plain.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        for (const char digit : digits) exponent = std::min(EXPONENT_LIMIT, exponent * 10 + (digit - '0'));
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = plain.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::string_view whole = mantissa.substr(0, point);
    if (const std::size_t first = whole.find_first_not_of('0'); first != std::string_view::npos) {
        return static_cast<long long>(whole.size() - first - 1) + exponent;
    }
    const std::string_view fraction = mantissa.substr(std::min(point + 1, mantissa.size()));
    const std::size_t first = fraction.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    return -static_cast<long long>(first + 1) + exponent;
}

template <typename Number>
std::optional<Number> parsePlain(std::string_view plain) {
    Number value{};
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc{} || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> fittingInteger(std::string_view text) {
    if (isNum(std::string(text)) != INTEGER_NUMBER) raiseFailure("not an integer: " + std::string(text));
    return parsePlain<long long>(plainNumber(text));
}

std::optional<double> fittingReal(std::string_view text) {
    if (isNum(std::string(text)) == NOT_A_NUMBER) raiseFailure("not a number: " + std::string(text));
    const std::string plain = plainNumber(text);
    if (const std::optional<double> value = parsePlain<double>(plain)) return value;
    if (decimalMagnitude(plain) >= 0) return std::nullopt;
    // Too small for a normal double: the subnormal nearest, else zero.
    if (const std::optional<long double> wide = parsePlain<long double>(plain)) return static_cast<double>(*wide);
    return plain.starts_with('-') ? -0.0 : 0.0;
}

long long toInteger(std::string_view text) {
    const std::optional<long long> value = fittingInteger(text);
    if (!value) raiseFailure("the number " + std::string(text) + " is out of range");
    return *value;
}

double toReal(std::string_view text) {
    const std::optional<double> value = fittingReal(text);
    if (!value) raiseFailure("the number " + std::string(text) + " is out of range");
    return *value;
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
