/*
 * Does the Windows half of the safe save: writes and flushes the temporary file, moves it over the
 * target, and flushes appended files. Failed system calls go through raiseOsError(), and Handle
 * closes files on each way out.
 */
#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "core/failure.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

[[noreturn]] void raiseOsError(const char* operation, const std::filesystem::path& path) {
    // Read before the message is built, since other calls could replace the last error.
    const auto error = static_cast<int>(GetLastError());
    raiseFailure(std::string(operation) + " " + path.string() + ": " + std::system_category().message(error));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Closes early so that a failure can be reported; the reset keeps the destructor from closing
    // the handle twice.
    bool release() {
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

}  // namespace

void writeTemporaryFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temporary = safeWriteTemporaryPath(path);
    try {
        // Declared inside the try so that unwinding closes the file before the catch block removes
        // it; opened without sharing, it could not be deleted while open.
        Handle out(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (out.get() == INVALID_HANDLE_VALUE) raiseOsError("CreateFile", temporary);
        while (!bytes.empty()) {
            // WriteFile counts in a DWORD, so a large buffer goes out in pieces of at most 1 GiB:
            // 2.5 GiB takes three full writes.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(out.get(), bytes.data(), chunk, &written, nullptr)) raiseOsError("WriteFile", temporary);
            bytes.remove_prefix(written);
        }
        if (!FlushFileBuffers(out.get())) raiseOsError("FlushFileBuffers", temporary);
        if (!out.release()) raiseOsError("CloseHandle", temporary);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void moveTemporaryIntoPlace(const std::filesystem::path& path) {
    if (!MoveFileExW(safeWriteTemporaryPath(path).c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        raiseOsError("MoveFileEx", path);
    }
}

void syncAppended(const std::filesystem::path& path) {
    // FlushFileBuffers needs write access even though nothing is written here; the share flags
    // admit other open handles to the file.
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) raiseOsError("CreateFile", path);
    if (!FlushFileBuffers(file.get())) raiseOsError("FlushFileBuffers", path);
}

}  // namespace torineo

#endif
