/*
 * Swaps the process's DISPLAY value on construction and restores it on destruction, leaving it
 * unset again if it was unset before.
 */
#include "support/scoped_display.h"

#include <cstdlib>

namespace torineo::test {

namespace {

void setDisplay(const std::optional<std::string>& value) {
    if (value) {
        ::setenv("DISPLAY", value->c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

}  // namespace

ScopedDisplay::ScopedDisplay(const std::optional<std::string>& value) {
    // The text is copied because the change below may invalidate getenv's pointer.
    if (const char* previous = std::getenv("DISPLAY")) previous_ = previous;
    setDisplay(value);
}

ScopedDisplay::~ScopedDisplay() { setDisplay(previous_); }

}  // namespace torineo::test
