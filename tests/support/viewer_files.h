#pragma once
// Files for the viewers, shaped as the tools write them.

#include <cstddef>
#include <filesystem>
#include <string>

namespace torineo::test {

// The upload template's three header lines and `dataRows` rows whose field i
// of row r reads "r<r>c<i>"; lines end in CR LF.
std::string uploadFileText(std::size_t dataRows);
// The pricing format's three header lines and `dataRows` rows of the same kind.
std::string priceFileText(std::size_t dataRows);
// Writes text in the system encoding, as the tools write these files.
void writeSystemText(const std::filesystem::path& path, const std::string& text);
// Writes the bytes as they are, making the folder first.
void writeBytesInFolder(const std::filesystem::path& path, const std::string& bytes);

}  // namespace torineo::test
