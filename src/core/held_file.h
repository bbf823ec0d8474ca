#pragma once
// A file that another program holds open: the open test, and the wait behind
// popup kind 7 until the file is let go.

#include <filesystem>
#include <string>

#include "core/file_probe.h"

namespace torineo {

enum OpenTest { FILE_MISSING = 0, FILE_LOCKED = 1, FILE_OPENABLE = 2 };

// 0: no such regular file, 1: held by another program, 2: can be opened for
// `access`, or can never be (read-only): then the open that follows fails
// with its own error instead of waiting for ever.
int checkOpenFile(const std::string& fullPathName, FileAccess access = FileAccess::Write);

// Repeats the open test while it gives 1, showing popup kind 7 naming
// `shown` each time. Gives the last result (0 or 2).
int waitUntilFileIsFree(const std::filesystem::path& path, const std::string& shown,
                        FileAccess access = FileAccess::Write);

}  // namespace torineo
