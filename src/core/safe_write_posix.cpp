#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/failure.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

[[noreturn]] void raiseOsError(const char* operation, const std::filesystem::path& path) {
    const int error = errno;
    raiseFailure(std::string(operation) + " " + path.string() + ": " + std::generic_category().message(error));
}

// Closes the descriptor when the scope ends, whatever happens.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now so that a failing close (a deferred write error) is seen.
    int release() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            raiseOsError("write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) still holds the renamed file.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file the user made read-only keeps its content, as on Windows, although
// the folder would let it be replaced.
void refuseReadOnly(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        raiseOsError("read-only", path);
    }
}

}  // namespace

void writeTemporaryFile(const std::filesystem::path& path, std::string_view bytes) {
    refuseReadOnly(path);
    const std::filesystem::path temporary = safeWriteTemporaryPath(path);
    try {
        Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (out.get() < 0) raiseOsError("open", temporary);
        writeAll(out.get(), bytes, temporary);
        if (::fsync(out.get()) != 0) raiseOsError("fsync", temporary);
        if (out.release() != 0) raiseOsError("close", temporary);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void moveTemporaryIntoPlace(const std::filesystem::path& path) {
    if (::rename(safeWriteTemporaryPath(path).c_str(), path.c_str()) != 0) raiseOsError("rename", path);
    syncFolder(path.parent_path());
}

void syncAppended(const std::filesystem::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) raiseOsError("open", path);
    if (::fsync(file.get()) != 0) raiseOsError("fsync", path);
    syncFolder(path.parent_path());
}

}  // namespace torineo

#endif
