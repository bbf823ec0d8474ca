/*
 * Mirrors a folder tree with hard links and later separates a linked file from its snapshots
 * before it changes. takeSnapshot records each link under the file's device and inode;
 * beforeChangeInPlace looks up that key, gives each recorded path its own copy and forgets the
 * entry. Both hold the same mutex throughout their work on the shared map.
 */
#include "folder_snapshots.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace torineo::preload {

namespace {

namespace fs = std::filesystem;

struct Links {
    std::mutex mutex;
    std::map<FileId, std::vector<fs::path>> of;  // the snapshot paths that link a file of the folder
};

Links& links() {
    static Links instance;
    return instance;
}

bool idOf(const fs::path& path, FileId& id) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    id = {status.st_dev, status.st_ino};
    return true;
}

}  // namespace

void takeSnapshot(const std::string& folder, const std::string& target, const std::set<FileId>& writing) {
    Links& all = links();
    std::lock_guard lock(all.mutex);
    std::error_code ignored;
    fs::create_directories(target, ignored);
    for (auto entry = fs::recursive_directory_iterator(folder, ignored); entry != fs::recursive_directory_iterator();
         entry.increment(ignored)) {
        // With folder "/w/", "/w/a/b.csv" becomes "a/b.csv"; without the trailing slash the rest
        // would be absolute and replace target in the join.
        const fs::path to = fs::path(target) / entry->path().string().substr(folder.size());
        FileId id;
        // Tested first because is_directory follows links and would turn a link to a folder into a
        // real folder.
        if (entry->is_symlink(ignored)) {
            fs::copy_symlink(entry->path(), to, ignored);
        } else if (entry->is_directory(ignored)) {
            fs::create_directory(to, ignored);
        } else if (!idOf(entry->path(), id)) {
            continue;
        } else if (writing.contains(id)) {
            fs::copy_file(entry->path(), to, ignored);
        } else {
            fs::create_hard_link(entry->path(), to, ignored);
            if (!ignored) all.of[id].push_back(to);
        }
    }
}

void beforeChangeInPlace(const char* path) {
    FileId id;
    if (path == nullptr || !idOf(path, id)) return;
    Links& all = links();
    std::lock_guard lock(all.mutex);
    const auto linked = all.of.find(id);
    if (linked == all.of.end()) return;
    for (const fs::path& snapshot : linked->second) {
        fs::path own = snapshot;
        own += ".own";
        std::error_code failed;
        // The copy goes to a new name and is renamed over the snapshot, which moves that name to a
        // new inode without touching the shared one.
        fs::copy_file(snapshot, own, failed);
        if (!failed) fs::rename(own, snapshot, failed);
        // A snapshot that would change with the program's file is no snapshot.
        if (failed) std::abort();
    }
    // Later changes to this file find no entry and copy nothing until another snapshot links it.
    all.of.erase(linked);
}

}  // namespace torineo::preload
