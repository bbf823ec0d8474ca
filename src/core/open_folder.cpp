/*
 * Starts the system's file manager on a folder; anything thrown on the way is logged and returned
 * as failed.
 */
#include "core/open_folder.h"

#include "core/constants.h"
#include "core/error_log.h"
#include "core/platform.h"

namespace torineo {

OpenFolderResult open_folder(const std::string& path) {
    try {
        startDetachedProcess(fileManagerProgram(), {nativeFolderPath(path)});
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
