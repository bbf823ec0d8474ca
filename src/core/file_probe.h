#pragma once
// Whether a file can be opened now, and if not, whether waiting can help:
// another program holding the file (a spreadsheet on Windows) lets go of it
// in time, a read-only file or medium never does.

#include <filesystem>

namespace torineo {

enum class FileAccess { Read, Write };

enum class ProbeResult {
    Missing,  // no such regular file
    Held,     // held by another program: try again later
    Free,     // can be opened
    Refused,  // can never be opened that way (read-only, no permission)
};

// Opens the file the way `access` asks and closes it at once, writing
// nothing. Never throws.
ProbeResult probeFile(const std::filesystem::path& path, FileAccess access);

}  // namespace torineo
