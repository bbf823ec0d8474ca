#include "core/folders.h"

#include <filesystem>
#include <vector>

#include "core/failure.h"
#include "core/paths.h"

namespace torineo {

void deleteFolder(const std::string& folderName) {
    namespace fs = std::filesystem;
    const fs::path folder = toPath(folderName);
    // Listed first so that removing never disturbs the listing.
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!fromPath(entry.path().filename()).starts_with('.')) entries.push_back(entry);
    }
    for (const fs::directory_entry& entry : entries) {
        // fs::remove would quietly take an empty sub-folder too; only files go.
        if (entry.symlink_status().type() == fs::file_type::directory)
            raiseFailure("not a file: " + fromPath(entry.path()));
        fs::remove(entry.path());
    }
    if (!fs::remove(folder)) raiseFailure("no such folder: " + folderName);
}

}  // namespace torineo
