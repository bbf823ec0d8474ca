#include "browserdriver/driver_files.h"

#include <functional>

#include "core/failure.h"
#include "core/paths.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

namespace fs = std::filesystem;

// Only the folder decides whether a file may be renamed over; where the
// system refuses to replace a read-only file, it is made writable first.
void renameOver(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return;
    std::error_code ignored;
    if (fs::is_regular_file(to, ignored) &&
        (fs::status(to, ignored).permissions() & fs::perms::owner_write) == fs::perms::none) {
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, ignored);
        error.clear();
        fs::rename(from, to, error);
    }
    if (error) raiseFailure("cannot replace " + fromPath(to) + ": " + error.message());
}

fs::path besideDriver(const fs::path& destination) {
    fs::path temporary = destination;
    temporary += ".new";
    return temporary;
}

// `write` makes the whole driver at `temporary`; then it becomes `destination`.
void putInPlace(const fs::path& temporary, const fs::path& destination, const std::function<void()>& write) {
    std::error_code ignored;
    // A leftover of a start-up that was killed here.
    fs::remove(temporary, ignored);
    try {
        write();
        fs::permissions(temporary, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
        renameOver(temporary, destination);
    } catch (...) {
        fs::remove(temporary, ignored);
        throw;
    }
}

}  // namespace

void installDriver(std::string_view bytes, const fs::path& temporary, const fs::path& destination) {
    putInPlace(temporary, destination, [&] { writeFileSafely(temporary, bytes); });
}

void copyDriver(const fs::path& source, const fs::path& destination) {
    const fs::path temporary = besideDriver(destination);
    putInPlace(temporary, destination, [&] {
        fs::copy_file(source, temporary);
        syncAppended(temporary);
    });
}

}  // namespace torineo
