#pragma once
// Sets or clears the DISPLAY variable for the life of the object, then puts
// back what was there.

#include <optional>
#include <string>

namespace torineo::test {

class ScopedDisplay {
public:
    // Absent clears the variable.
    explicit ScopedDisplay(const std::optional<std::string>& value);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace torineo::test
