#pragma once
// The Unicode facts that number reading needs: digits of every script and
// the whitespace beyond ASCII. The tables are generated from Python's
// unicodedata by scripts/generate_number_fixtures.py, so that the number test
// agrees with Python's int() and float() character for character.

namespace torineo {

// The value 0-9 of a decimal digit of any script (category Nd), or -1.
int decimalDigitValue(char32_t c);

// Whether a character above ASCII is whitespace (Python's str.isspace()).
bool isNonAsciiSpace(char32_t c);

}  // namespace torineo
