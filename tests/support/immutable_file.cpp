/*
 * Sets or clears one file flag through a pair of ioctls, with both public calls sharing one
 * helper.
 */
#include "support/immutable_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace torineo::test {

namespace {
bool setImmutable(const std::filesystem::path& path, bool immutable) {
    // Read-only, because an immutable file refuses to open for writing and its flag could then not
    // be cleared.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that the file's other flags survive the write.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
}  // namespace

bool makeImmutable(const std::filesystem::path& path) { return setImmutable(path, true); }

void makeMutable(const std::filesystem::path& path) { setImmutable(path, false); }

}  // namespace torineo::test
