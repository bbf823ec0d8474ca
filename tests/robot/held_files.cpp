// A preloaded library that makes chosen files look held open by another
// program, as a spreadsheet holds a file on Windows: opening them for
// writing, truncating, renaming over or away from them and removing them
// fail with EPERM until they are let go; reading them still works. Files are
// chosen by calling torineo_hold_file / torineo_release_file (found with
// dlsym by the tests, see tests/support/held_file.h).

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>

#include "preload_calls.h"

namespace {

using torineo::preload::modeOf;
using torineo::preload::real;

struct HeldFiles {
    std::mutex mutex;
    std::set<std::string> paths;  // resolved by realpath
};

HeldFiles& held() {
    static HeldFiles instance;
    return instance;
}

std::string resolved(const char* path) {
    char buffer[PATH_MAX];
    return path != nullptr && ::realpath(path, buffer) != nullptr ? std::string(buffer) : std::string();
}

// The path `path` names relative to the folder open as `dirfd`.
std::string joined(int dirfd, const char* path) {
    if (path == nullptr || path[0] == '/' || dirfd == AT_FDCWD) return path != nullptr ? path : "";
    char folder[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    const ssize_t size = ::readlink(link.c_str(), folder, sizeof folder - 1);
    if (size < 0) return path;
    return std::string(folder, static_cast<std::size_t>(size)) + "/" + path;
}

// True, with errno set, when `path` is held.
bool refused(const std::string& path) {
    HeldFiles& files = held();
    {
        std::lock_guard lock(files.mutex);
        if (files.paths.empty()) return false;
    }
    const std::string name = resolved(path.c_str());
    std::lock_guard lock(files.mutex);
    if (name.empty() || files.paths.count(name) == 0) return false;
    errno = EPERM;
    return true;
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC) != 0; }

bool writes(const char* mode) { return mode[0] != 'r' || strchr(mode, '+') != nullptr; }

}  // namespace

extern "C" {

void torineo_hold_file(const char* path) {
    const std::string name = resolved(path);
    std::lock_guard lock(held().mutex);
    if (!name.empty()) held().paths.insert(name);
}

void torineo_release_file(const char* path) {
    const std::string name = resolved(path);
    std::lock_guard lock(held().mutex);
    held().paths.erase(name);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (writes(flags) && refused(joined(dirfd, path))) return -1;
    static const auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    return realOpenat(dirfd, path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openat(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int creat(const char* path, mode_t mode) { return openat(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

FILE* fopen(const char* path, const char* mode) {
    if (writes(mode) && refused(path)) return nullptr;
    static const auto realFopen = real<FILE* (*)(const char*, const char*)>("fopen");
    return realFopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

int truncate(const char* path, off_t length) {
    if (refused(path)) return -1;
    static const auto realTruncate = real<int (*)(const char*, off_t)>("truncate");
    return realTruncate(path, length);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (refused(joined(fromDir, from)) || refused(joined(toDir, to))) return -1;
    static const auto realRenameat = real<int (*)(int, const char*, int, const char*)>("renameat");
    return realRenameat(fromDir, from, toDir, to);
}

int rename(const char* from, const char* to) { return renameat(AT_FDCWD, from, AT_FDCWD, to); }

int unlinkat(int dirfd, const char* path, int flags) {
    if (refused(joined(dirfd, path))) return -1;
    static const auto realUnlinkat = real<int (*)(int, const char*, int)>("unlinkat");
    return realUnlinkat(dirfd, path, flags);
}

int unlink(const char* path) { return unlinkat(AT_FDCWD, path, 0); }

int remove(const char* path) {
    if (refused(path)) return -1;
    static const auto realRemove = real<int (*)(const char*)>("remove");
    return realRemove(path);
}

}  // extern "C"
