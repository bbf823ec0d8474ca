#pragma once
// Replacing a whole file so that a kill or a full disk at any instant leaves
// either the old file or the new one, never a truncated mix.

#include <filesystem>
#include <string_view>

namespace torineo {

// What the program adds to a file's name while it writes the file beside it.
inline constexpr std::string_view SAVING_SUFFIX = ".saving";

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path`. On any failure the old file stays as it was, the
// temporary file is removed, and a Failure naming the operation is thrown.
void writeFileSafely(const std::filesystem::path& path, std::string_view bytes);

// The two halves of writeFileSafely, for files that go into place together:
// the temporary file written whole and flushed to the disk (removed again on
// a failure), a read-only `path` refused first; then renamed over `path`.
void writeTemporaryFile(const std::filesystem::path& path, std::string_view bytes);
void moveTemporaryIntoPlace(const std::filesystem::path& path);

// Puts what was appended to `path` on the disk, with the folder entry of a
// file just created, before a record that counts it is saved. Throws a
// Failure when the system reports a write error.
void syncAppended(const std::filesystem::path& path);

// The temporary file that writeFileSafely uses for `path`.
std::filesystem::path safeWriteTemporaryPath(const std::filesystem::path& path);

// Removes the temporary files a killed process left in `folder` (files of
// the program's temporary naming only); a folder that cannot be read is left.
void removeSaveLeftovers(const std::filesystem::path& folder);

}  // namespace torineo
