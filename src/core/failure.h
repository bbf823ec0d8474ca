#pragma once
// Failures raised by our own code carry where they were raised, so that the
// error log's trace row can name the place.

#include <source_location>
#include <stdexcept>
#include <string>

namespace torineo {

class Failure : public std::runtime_error {
public:
    Failure(const std::string& message, std::source_location where);
    const std::source_location& where() const noexcept { return where_; }

private:
    std::source_location where_;
};

[[noreturn]] void raiseFailure(const std::string& message,
                               std::source_location where = std::source_location::current());

}  // namespace torineo
