#pragma once
// Files that go into place together, so that a kill or a full disk at any
// instant leaves either all of the new files or none of them.
//
// Each file is first written whole beside its place under its temporary name.
// When all are on the disk, a list of them is saved: from then on the unit
// counts as written. The files are renamed into place in the order they were
// added, and the list is removed last. A unit cut short after its list was
// saved is put in place by finishFileUnit at the next start.

#include <filesystem>
#include <string_view>
#include <vector>

namespace torineo {

class FileUnit {
public:
    // `list` is where the unit's list is saved while its files are renamed.
    explicit FileUnit(std::filesystem::path list);
    // Removes the temporary files of a unit that was not committed.
    ~FileUnit();
    FileUnit(const FileUnit&) = delete;
    FileUnit& operator=(const FileUnit&) = delete;

    // Writes `bytes` under the temporary name of `path`. Throws on failure.
    void add(const std::filesystem::path& path, std::string_view bytes);
    // Saves the list, renames every file into place and removes the list.
    // Throws on failure; a failure after the list was saved leaves the rest
    // to finishFileUnit.
    void commit();

private:
    std::filesystem::path list_;
    std::vector<std::filesystem::path> files_;
    bool listSaved_ = false;
};

// Puts in place the files of a unit whose list `list` was saved and removes
// the list. Throws when a file cannot be renamed; the list then stays.
void finishFileUnit(const std::filesystem::path& list);

}  // namespace torineo
