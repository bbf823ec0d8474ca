/*
 * Pads with leading zeros only below three digits: position 6 gives "007", while position 999
 * gives "1000" uncut.
 */
#include "core/term_number.h"

namespace torineo {

namespace {
constexpr std::size_t TERM_NUMBER_DIGITS = 3;
}

std::string termNumber(std::size_t position) {
    const std::string number = std::to_string(position + 1);
    if (number.size() >= TERM_NUMBER_DIGITS) return number;
    return std::string(TERM_NUMBER_DIGITS - number.size(), '0') + number;
}

}  // namespace torineo
