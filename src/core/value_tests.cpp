/*
 * Sorts optional text into integer, real or not a number by its form alone. isNum folds the text
 * to ASCII, trims it, then tries the integer grammar before the real one. No value is computed, so
 * a very long number cannot overflow.
 */
#include "core/value_tests.h"

#include <algorithm>
#include <string_view>

#include "core/code_points.h"
#include "core/unicode_digits.h"

namespace torineo {
namespace {

// The text as Python's int() and float() read it: digits of any script become
// ASCII digits and wide whitespace a blank. Any other character above ASCII,
// or bytes that are not UTF-8, leave nothing to read.
std::optional<std::string> asciiNumberText(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (const CodePoint& character : codePoints(text)) {
        if (isMalformed(character)) return std::nullopt;
        const char32_t c = character.value;
        if (c < 0x80) {
            ascii += static_cast<char>(c);
        } else if (isNonAsciiSpace(c)) {
            // A wide blank inside the number survives trimming as a space, which both grammars
            // then refuse.
            ascii += ' ';
        } else if (const int digit = decimalDigitValue(c); digit >= 0) {
            ascii += static_cast<char>('0' + digit);
        } else {
            return std::nullopt;
        }
    }
    return ascii;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only these are stripped; U+001C-U+001F count as whitespace to str.isspace()
// but not to number reading.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view withoutSign(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return text;
}

bool underscoresBetweenDigits(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '_') continue;
        // The end tests come first, so that i - 1 and i + 1 stay inside the text. "1_000" passes;
        // "_1", "1_" and "1__0" do not.
        if (i == 0 || i + 1 == text.size() || !isDigit(text[i - 1]) || !isDigit(text[i + 1])) return false;
    }
    return true;
}

bool readsAsInteger(std::string_view text) {
    const std::string_view digits = withoutSign(text);
    // The emptiness test is needed because all_of is true for no characters: "" or a lone "+"
    // would otherwise pass as an integer.
    return !digits.empty() && underscoresBetweenDigits(digits) &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return isDigit(c) || c == '_'; });
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    return std::equal(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

std::size_t skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

bool readsAsReal(std::string_view text) {
    if (!underscoresBetweenDigits(text)) return false;
    std::string plain(text);
    // Underscores can go now that their places are checked: "1_0.5" is read on as "10.5". The view
    // below points into this copy, which must outlive it.
    std::erase(plain, '_');
    const std::string_view number = withoutSign(plain);
    if (equalsIgnoringCase(number, "inf") || equalsIgnoringCase(number, "infinity") ||
        equalsIgnoringCase(number, "nan"))
        return true;

    std::size_t at = 0;
    std::size_t digits = skipDigits(number, at);
    if (at < number.size() && number[at] == '.') {
        ++at;
        // Digits on both sides of the point are added up, so "5." and ".5" each count 1 and pass,
        // while "." counts 0 and fails.
        digits += skipDigits(number, at);
    }
    if (digits == 0) return false;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
        // An exponent needs a digit of its own: "1e" and "1e+" are refused.
        if (skipDigits(number, at) == 0) return false;
    }
    // Leftover characters make the text no number: "1.2.3" stops at the second point, with at 3 of
    // 5.
    return at == number.size();
}

}  // namespace

// Blanks are not trimmed here, so a text of one space counts as defined.
bool checkUndefined(const std::optional<std::string>& checkText) { return !checkText || checkText->empty(); }

int isNum(const std::optional<std::string>& num) {
    if (!num) return NOT_A_NUMBER;
    const std::optional<std::string> ascii = asciiNumberText(*num);
    if (!ascii) return NOT_A_NUMBER;
    const std::string_view text = trimmed(*ascii);
    // The integer test must come first, since "12" would also pass readsAsReal.
    if (readsAsInteger(text)) return INTEGER_NUMBER;
    if (readsAsReal(text)) return REAL_NUMBER;
    return NOT_A_NUMBER;
}

}  // namespace torineo
