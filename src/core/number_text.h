#pragma once
// Numbers held in settings texts: reading them as the number test does, and
// writing them so that they read back the same.

#include <optional>
#include <string>
#include <string_view>

namespace torineo {

// The integer of a text that the number test reads as an integer (blanks at
// either end, a sign, any Unicode decimal digits, single underscores between
// digits); absent when it does not fit in 64 bits. Throws when the text is
// no integer.
std::optional<long long> fittingInteger(std::string_view text);

// The real of a text that the number test reads as a number (integer texts
// included); absent when it lies beyond the double range. A number too small
// for a double reads as the nearest one, 0.0 at the last, as number readers
// do. Throws when the text is no number.
std::optional<double> fittingReal(std::string_view text);

// As above, but a number that does not fit throws as well.
long long toInteger(std::string_view text);
double toReal(std::string_view text);

// The shortest decimal form that reads back as the same value, always with a
// decimal point (98.0, 1.2); never an exponent, so the text stays a plain
// decimal. Infinities and not-a-number are written as inf, -inf and nan.
std::string realText(double value);

}  // namespace torineo
