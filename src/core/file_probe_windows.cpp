/*
 * Probes a file on Windows by opening it and sorting the error code when that fails.
 */
#ifdef _WIN32

#include <windows.h>

#include "core/file_probe.h"

namespace torineo {

ProbeResult probeFile(const std::filesystem::path& path, FileAccess access) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ProbeResult::Missing;
    const DWORD wanted = access == FileAccess::Write ? FILE_APPEND_DATA : GENERIC_READ;
    // Sharing every kind of access keeps the probe from blocking other programs, and OPEN_EXISTING
    // keeps it from creating the file.
    const HANDLE handle = CreateFileW(path.c_str(), wanted, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return ProbeResult::Free;
    }
    const DWORD reason = GetLastError();
    // Only these two errors mean another program is in the way; others, such as access denied,
    // count as Refused.
    if (reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION) return ProbeResult::Held;
    return ProbeResult::Refused;
}

}  // namespace torineo

#endif
