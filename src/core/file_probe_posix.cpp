#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_probe.h"

namespace torineo {

ProbeResult probeFile(const std::filesystem::path& path, FileAccess access) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ProbeResult::Missing;
    const int flags = (access == FileAccess::Write ? O_WRONLY | O_APPEND : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) {
        ::close(fd);
        return ProbeResult::Free;
    }
    // A permission or a read-only medium does not change by waiting; an
    // immutable flag or a busy file is what a holding program looks like here.
    return errno == EACCES || errno == EROFS ? ProbeResult::Refused : ProbeResult::Held;
}

}  // namespace torineo

#endif
