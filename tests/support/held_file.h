#pragma once
// Makes a file look held open by another program, the way a spreadsheet
// holds a file on Windows: it cannot be written, replaced or removed until it
// is let go. Works for every user through the preloaded library built from
// tests/robot/held_files.cpp; a test that holds a file fails when that library
// is not preloaded (see tests/CMakeLists.txt), it never passes untested.

#include <filesystem>

namespace torineo::test {

void holdFile(const std::filesystem::path& path);
void releaseFile(const std::filesystem::path& path);

}  // namespace torineo::test
