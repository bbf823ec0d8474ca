/*
 * Turns a file probe into one of three open states and, while the state is locked, loops over a
 * popup and a fresh probe until it changes.
 */
#include "core/held_file.h"

#include "core/paths.h"
#include "core/popups.h"

namespace torineo {

int checkOpenFile(const std::string& fullPathName, FileAccess access) {
    try {
        switch (probeFile(toPath(fullPathName), access)) {
            case ProbeResult::Missing:
                return FILE_MISSING;
            case ProbeResult::Held:
                return FILE_LOCKED;
            case ProbeResult::Free:
            case ProbeResult::Refused:
                return FILE_OPENABLE;
        }
    } catch (...) {
    }
    // Reached when converting the path or probing throws: the file then counts as locked, so a
    // waiting caller shows the popup and tries again.
    return FILE_LOCKED;
}

int waitUntilFileIsFree(const std::filesystem::path& path, const std::string& shown, FileAccess access) {
    int state = checkOpenFile(fromPath(path), access);
    while (state == FILE_LOCKED) {
        outputPopup(7, shown);
        state = checkOpenFile(fromPath(path), access);
    }
    return state;
}

}  // namespace torineo
