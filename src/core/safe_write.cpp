/*
 * Saves a file by writing a temporary sibling and renaming it over the target, and clears siblings
 * left by an interrupted save.
 */
#include "core/safe_write.h"

#include <vector>

#include "core/paths.h"

namespace torineo {

std::filesystem::path safeWriteTemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += SAVING_SUFFIX;
    return temporary;
}

void writeFileSafely(const std::filesystem::path& path, std::string_view bytes) {
    // Outside the try because it removes its own temporary file on failure.
    writeTemporaryFile(path, bytes);
    try {
        moveTemporaryIntoPlace(path);
    } catch (...) {
        // The error_code overload does not throw, so the caller gets the original failure.
        std::error_code ignored;
        std::filesystem::remove(safeWriteTemporaryPath(path), ignored);
        throw;
    }
}

void removeSaveLeftovers(const std::filesystem::path& folder) {
    // Collected first, so that no file is removed while the folder is being iterated.
    std::vector<std::filesystem::path> leftovers;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file() && fromPath(entry->path().filename()).ends_with(SAVING_SUFFIX)) {
            leftovers.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& leftover : leftovers) std::filesystem::remove(leftover, error);
}

}  // namespace torineo
