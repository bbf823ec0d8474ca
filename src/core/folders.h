#pragma once
// Removing a working folder together with its files.

#include <string>

namespace torineo {

// Removes every file directly inside the folder (UTF-8 path), then the folder.
// Names beginning with "." are left alone, so such a file makes the folder's
// removal fail; so does a sub-folder or a file that cannot be removed. Failures
// are thrown to the caller, and the folder may be left partly emptied.
void deleteFolder(const std::string& folderName);

}  // namespace torineo
