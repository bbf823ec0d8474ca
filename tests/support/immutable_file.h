#pragma once
// Makes a file impossible to open for writing, even for root, the way a
// spreadsheet holding a file open does on Windows. Uses the file system's
// immutable flag; tests skip themselves where it cannot be set.

#include <filesystem>

namespace torineo::test {

// True when the flag could be set.
bool makeImmutable(const std::filesystem::path& path);
void makeMutable(const std::filesystem::path& path);

}  // namespace torineo::test
