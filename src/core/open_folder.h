#pragma once

#include <string>

namespace torineo {

struct [[nodiscard]] OpenFolderResult {
    bool failed = false;
};

// Shows a folder in the file manager without waiting for it.
OpenFolderResult open_folder(const std::string& path);

}  // namespace torineo
