#pragma once
// Replacing a whole file so that a kill or a full disk at any instant leaves
// either the old file or the new one, never a truncated mix.

#include <filesystem>
#include <string_view>

namespace torineo {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path`. On any failure the old file stays as it was, the
// temporary file is removed, and a Failure naming the operation is thrown.
void writeFileSafely(const std::filesystem::path& path, std::string_view bytes);

// Puts what was appended to `path` on the disk, with the folder entry of a
// file just created, before a record that counts it is saved. Throws a
// Failure when the system reports a write error.
void syncAppended(const std::filesystem::path& path);

// The temporary file that writeFileSafely uses for `path`; a leftover one from
// a killed process is harmless and is overwritten by the next save.
std::filesystem::path safeWriteTemporaryPath(const std::filesystem::path& path);

}  // namespace torineo
