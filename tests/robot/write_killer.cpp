// A preloaded library that counts the calls by which the program changes
// files under its working folder, and kills the program with SIGKILL right
// before the Nth of them, or keeps a copy of the folder as it stands right
// before each of them: what a SIGKILL at that call would leave on the disk.
// Counted: creating or truncating opens, writes to and closes of files opened
// for writing, renames, truncations, removals and new folders. Only the
// process the library was loaded into counts; a child between fork and exec
// does not.
//   TORINEO_KILL_AT      N (from 1): SIGKILL right before call N
//   TORINEO_SNAPSHOTS    folder that receives, before each call N, a copy of
//                        the working folder as N/ (of hard links that keep
//                        their bytes, see folder_snapshots.h) and the call
//                        as N.call
//   TORINEO_KILL_COUNT   file that receives the number of calls counted, at
//                        exit
//   TORINEO_FULL_DISK_FROM  a text: once a file whose path holds it is opened
//                        for writing, every later write to a file under the
//                        folder fails with ENOSPC, as on a full disk

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <string>

#include "folder_snapshots.h"
#include "preload_calls.h"

namespace {

using torineo::preload::FileId;
using torineo::preload::modeOf;
using torineo::preload::real;

constexpr int MAX_FD = 4096;

struct Killer {
    pid_t pid = ::getpid();
    std::string folder;  // the working folder, ending with "/"
    long killAt = 0;
    std::string snapshots;
    std::string fullDiskFrom;
    std::atomic<bool> diskFull{false};
    std::atomic<long> counted{0};
    std::atomic<bool> tracked[MAX_FD] = {};  // opened for writing under the folder
    std::atomic<bool> written[MAX_FD] = {};  // and written to since

    Killer() {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) != nullptr) folder = std::string(cwd) + "/";
        if (const char* at = ::getenv("TORINEO_KILL_AT")) killAt = ::strtol(at, nullptr, 10);
        if (const char* folder = ::getenv("TORINEO_SNAPSHOTS")) snapshots = folder;
        if (const char* from = ::getenv("TORINEO_FULL_DISK_FROM")) fullDiskFrom = from;
    }
};

Killer& killer() {
    static Killer instance;
    return instance;
}

bool underFolder(const char* path) {
    if (path == nullptr) return false;
    const Killer& k = killer();
    if (path[0] != '/') return !k.folder.empty();  // the program never changes directory
    return strncmp(path, k.folder.c_str(), k.folder.size()) == 0;
}

thread_local bool copying = false;  // the snapshot's own file calls do not count

bool counting() { return !copying && ::getpid() == killer().pid; }

// The files of the folder open for writing now.
std::set<FileId> filesWriting() {
    std::set<FileId> files;
    for (int fd = 0; fd < MAX_FD; ++fd) {
        struct stat status {};
        if (killer().tracked[fd] && ::fstat(fd, &status) == 0) files.insert({status.st_dev, status.st_ino});
    }
    return files;
}

void snapshot(long n, const char* call, const char* path) {
    const Killer& k = killer();
    copying = true;
    const std::string target = k.snapshots + "/" + std::to_string(n);
    torineo::preload::takeSnapshot(k.folder, target, filesWriting());
    std::ofstream(target + ".call") << call << " " << (path != nullptr ? path : "") << "\n";
    copying = false;
}

// Snapshots keep their bytes when the program is about to change the file at `path` in place.
void beforeChange(const char* path) {
    if (killer().snapshots.empty() || !counting()) return;
    copying = true;
    torineo::preload::beforeChangeInPlace(path);
    copying = false;
}

// One file-changing call is about to happen.
void count(const char* call, const char* path = nullptr) {
    if (!counting()) return;
    Killer& k = killer();
    const long n = ++k.counted;
    if (!k.snapshots.empty()) snapshot(n, call, path);
    if (k.killAt > 0 && n == k.killAt) ::kill(::getpid(), SIGKILL);
}

bool tracked(int fd) { return fd >= 0 && fd < MAX_FD && killer().tracked[fd].load(); }

// Gives false when the write must fail as on a full disk.
bool noteWrite(int fd) {
    if (!tracked(fd)) return true;
    count("write");
    if (killer().diskFull) {
        errno = ENOSPC;
        return false;
    }
    killer().written[fd] = true;
    return true;
}

// Opening changes a file when it truncates it or creates it.
bool changesFile(const char* path, int flags) {
    if ((flags & O_TRUNC) != 0) return true;
    return (flags & O_CREAT) != 0 && ::access(path, F_OK) != 0;
}
bool opensForWriting(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

void noteOpened(int fd, const char* path, int flags) {
    if (fd < 0 || fd >= MAX_FD || !counting()) return;
    const bool mine = opensForWriting(flags) && underFolder(path);
    Killer& k = killer();
    if (mine && !k.fullDiskFrom.empty() && strstr(path, k.fullDiskFrom.c_str()) != nullptr) k.diskFull = true;
    killer().tracked[fd] = mine;
    killer().written[fd] = false;
}

int openWith(int (*open)(const char*, int, ...), const char* path, int flags, mode_t mode) {
    if (underFolder(path) && changesFile(path, flags)) count("open", path);
    if (underFolder(path) && opensForWriting(flags)) beforeChange(path);
    const int fd = open(path, flags, mode);
    noteOpened(fd, path, flags);
    return fd;
}

// The flags that fopen's mode stands for.
int flagsOf(const char* mode) {
    const bool plus = strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'w':
            return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        case 'a':
            return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default:
            return plus ? O_RDWR : O_RDONLY;
    }
}

FILE* fopenWith(FILE* (*fopen)(const char*, const char*), const char* path, const char* mode) {
    const int flags = flagsOf(mode);
    if (underFolder(path) && changesFile(path, flags)) count("fopen", path);
    if (underFolder(path) && opensForWriting(flags)) beforeChange(path);
    FILE* file = fopen(path, mode);
    if (file != nullptr) noteOpened(::fileno(file), path, flags);
    return file;
}

void noteClose(int fd) {
    if (!tracked(fd) || !counting()) return;
    if (killer().written[fd]) count("close");
    killer().tracked[fd] = false;
    killer().written[fd] = false;
}

// Reports the count when the program ends normally.
struct Reporter {
    ~Reporter() {
        const char* file = ::getenv("TORINEO_KILL_COUNT");
        if (file == nullptr || !counting()) return;
        static const auto realOpen = real<int (*)(const char*, int, ...)>("open");
        static const auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
        const int fd = realOpen(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        const std::string text = std::to_string(killer().counted.load()) + "\n";
        realWrite(fd, text.data(), text.size());
        static const auto realClose = real<int (*)(int)>("close");
        realClose(fd);
    }
} reporter;

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto realOpen = real<int (*)(const char*, int, ...)>("open");
    return openWith(realOpen, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto realOpen = real<int (*)(const char*, int, ...)>("open64");
    return openWith(realOpen, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    static const auto realOpenat = real<int (*)(int, const char*, int, ...)>("openat");
    if (underFolder(path) && changesFile(path, flags)) count("openat", path);
    if (underFolder(path) && opensForWriting(flags)) beforeChange(path);
    const int fd = realOpenat(dirfd, path, flags, mode);
    noteOpened(fd, path, flags);
    return fd;
}

int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

ssize_t write(int fd, const void* buffer, size_t size) {
    if (!noteWrite(fd)) return -1;
    static const auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
    return realWrite(fd, buffer, size);
}

ssize_t writev(int fd, const struct iovec* vectors, int count) {
    if (!noteWrite(fd)) return -1;
    static const auto realWritev = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return realWritev(fd, vectors, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    if (!noteWrite(fd)) return -1;
    static const auto realPwrite = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return realPwrite(fd, buffer, size, offset);
}

FILE* fopen(const char* path, const char* mode) {
    static const auto realFopen = real<FILE* (*)(const char*, const char*)>("fopen");
    return fopenWith(realFopen, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static const auto realFopen = real<FILE* (*)(const char*, const char*)>("fopen64");
    return fopenWith(realFopen, path, mode);
}

int fclose(FILE* file) {
    if (file != nullptr) noteClose(::fileno(file));
    static const auto realFclose = real<int (*)(FILE*)>("fclose");
    return realFclose(file);
}

int close(int fd) {
    noteClose(fd);
    static const auto realClose = real<int (*)(int)>("close");
    return realClose(fd);
}

int rename(const char* from, const char* to) {
    if (underFolder(from) || underFolder(to)) count("rename", to);
    static const auto realRename = real<int (*)(const char*, const char*)>("rename");
    return realRename(from, to);
}

int truncate(const char* path, off_t length) {
    if (underFolder(path)) count("truncate", path);
    if (underFolder(path)) beforeChange(path);
    static const auto realTruncate = real<int (*)(const char*, off_t)>("truncate");
    return realTruncate(path, length);
}

int truncate64(const char* path, off64_t length) {
    if (underFolder(path)) count("truncate", path);
    if (underFolder(path)) beforeChange(path);
    static const auto realTruncate = real<int (*)(const char*, off64_t)>("truncate64");
    return realTruncate(path, length);
}

int ftruncate(int fd, off_t length) {
    if (tracked(fd)) count("ftruncate");
    static const auto realFtruncate = real<int (*)(int, off_t)>("ftruncate");
    return realFtruncate(fd, length);
}

int unlink(const char* path) {
    if (underFolder(path)) count("unlink", path);
    static const auto realUnlink = real<int (*)(const char*)>("unlink");
    return realUnlink(path);
}

int rmdir(const char* path) {
    if (underFolder(path)) count("rmdir", path);
    static const auto realRmdir = real<int (*)(const char*)>("rmdir");
    return realRmdir(path);
}

int remove(const char* path) {
    if (underFolder(path)) count("remove", path);
    static const auto realRemove = real<int (*)(const char*)>("remove");
    return realRemove(path);
}

int mkdir(const char* path, mode_t mode) {
    if (underFolder(path)) count("mkdir", path);
    static const auto realMkdir = real<int (*)(const char*, mode_t)>("mkdir");
    return realMkdir(path, mode);
}

}  // extern "C"
