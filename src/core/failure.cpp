/*
 * Stores the raising place in the exception; raiseFailure's default argument takes it at the call
 * site.
 */
#include "core/failure.h"

namespace torineo {

Failure::Failure(const std::string& message, std::source_location where) : std::runtime_error(message), where_(where) {}

void raiseFailure(const std::string& message, std::source_location where) { throw Failure(message, where); }

}  // namespace torineo
