#pragma once
// Numbers held in settings texts: reading them as the number test does, and
// writing them so that they read back the same.

#include <string>
#include <string_view>

namespace torineo {

// The integer of a text that the number test reads as an integer (blanks at
// either end, a sign, any Unicode decimal digits, single underscores between
// digits). Throws when the text is no integer or does not fit.
long long toInteger(std::string_view text);

// The real of a text that the number test reads as a number (integer texts
// included). Throws when it is no number or lies beyond the double range.
double toReal(std::string_view text);

// The shortest decimal form that reads back as the same value, always with a
// decimal point (98.0, 1.2); never an exponent, so the text stays a plain
// decimal. Infinities and not-a-number are written as inf, -inf and nan.
std::string realText(double value);

}  // namespace torineo
