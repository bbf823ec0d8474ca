#include "core/safe_write.h"

namespace torineo {

std::filesystem::path safeWriteTemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".saving";
    return temporary;
}

}  // namespace torineo
