#pragma once
// The emptiness and number tests used by every validation.

#include <optional>
#include <string>

namespace torineo {

// True when the text is absent or has no characters (blanks are not empty).
bool checkUndefined(const std::optional<std::string>& checkText);

enum NumberKind { NOT_A_NUMBER = 0, INTEGER_NUMBER = 1, REAL_NUMBER = 2 };

// 0 not a number (or absent), 1 reads as an integer, 2 reads as a real but
// not as an integer. Blanks at either end are ignored; any Unicode decimal
// digits count; a single underscore may stand between two digits; reals may
// have a point, an exponent, or be inf/infinity/nan in any case.
int isNum(const std::optional<std::string>& num);

}  // namespace torineo
