#include "browserdriver/driver_files.h"

#include "core/safe_write.h"
#include "core/text_file.h"

namespace torineo {

void installDriver(std::string_view bytes, const std::filesystem::path& destination) {
    writeFileSafely(destination, bytes);
    using std::filesystem::perms;
    std::filesystem::permissions(destination, perms::owner_exec | perms::group_exec | perms::others_exec,
                                 std::filesystem::perm_options::add);
}

void copyDriver(const std::filesystem::path& source, const std::filesystem::path& destination) {
    installDriver(readWholeFile(source), destination);
}

}  // namespace torineo
