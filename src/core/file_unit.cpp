#include "core/file_unit.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/failure.h"
#include "core/paths.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

std::vector<std::filesystem::path> listedFiles(const std::filesystem::path& list) {
    std::ifstream in(list, std::ios::binary);
    if (!in) raiseFailure("cannot read " + fromPath(list));
    std::vector<std::filesystem::path> files;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) files.push_back(std::filesystem::current_path() / toPath(line));
    }
    return files;
}

// A file whose temporary file is gone was renamed before the cut.
void moveListedIntoPlace(const std::vector<std::filesystem::path>& files) {
    for (const std::filesystem::path& file : files) {
        if (std::filesystem::exists(safeWriteTemporaryPath(file))) moveTemporaryIntoPlace(file);
    }
}

}  // namespace

FileUnit::FileUnit(std::filesystem::path list) : list_(std::move(list)) {}

FileUnit::~FileUnit() {
    if (listSaved_) return;
    std::error_code ignored;
    for (const std::filesystem::path& file : files_) std::filesystem::remove(safeWriteTemporaryPath(file), ignored);
}

void FileUnit::add(const std::filesystem::path& path, std::string_view bytes) {
    files_.push_back(path);
    writeTemporaryFile(path, bytes);
    // With its folder entry, so that the list never names a file the disk lost.
    syncAppended(safeWriteTemporaryPath(path));
}

void FileUnit::commit() {
    // Named from the working folder, which a user may move before the next start.
    const std::filesystem::path folder = std::filesystem::current_path();
    std::string list;
    for (const std::filesystem::path& file : files_) list += fromPath(file.lexically_relative(folder)) + "\n";
    writeFileSafely(list_, list);
    listSaved_ = true;
    moveListedIntoPlace(files_);
    std::filesystem::remove(list_);
}

void finishFileUnit(const std::filesystem::path& list) {
    if (!std::filesystem::exists(list)) return;
    moveListedIntoPlace(listedFiles(list));
    std::filesystem::remove(list);
}

}  // namespace torineo
