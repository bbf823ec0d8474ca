#pragma once
// The start-up load of every settings file beside the definition file.

#include "settings/session.h"

namespace torineo {

struct [[nodiscard]] DefFileResult {
    bool failed = false;
};

// Loads the common options, list tables 1-4 and ID tables 1-2 in that order,
// stopping at the first failure (each step logs its own).
DefFileResult readDefFile(Session& session);

}  // namespace torineo
