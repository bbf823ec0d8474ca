#include <zip.h>

#include <memory>

#include "browserdriver/driver_files.h"
#include "core/failure.h"
#include "core/paths.h"

namespace torineo {

namespace {

// A real driver is under 30 MB, and what comes with it far less; anything far
// larger is no driver's.
constexpr zip_uint64_t LARGEST_MEMBER = 64ull * 1024 * 1024;
constexpr zip_uint64_t READ_CHUNK = 1024 * 1024;
// The file type bits of a Unix mode as archives store them, and a regular file's.
constexpr zip_uint32_t UNIX_FILE_TYPE = 0170000;
constexpr zip_uint32_t UNIX_REGULAR_FILE = 0100000;
// The folder bit of the attributes that DOS and Windows archivers store.
constexpr zip_uint32_t DOS_FOLDER = 0x10;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

std::unique_ptr<zip_t, ArchiveCloser> openArchive(const std::filesystem::path& archive) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (zip) return zip;
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    const std::string text = zip_error_strerror(&reason);
    zip_error_fini(&reason);
    raiseFailure("cannot open the driver archive " + fromPath(archive) + ": " + text);
}

// A link, a folder or a device stored under the driver's name is no driver.
void refuseOtherThanFile(zip_t* zip, zip_uint64_t index, const std::string& member) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) {
        raiseFailure("cannot read the attributes of " + member + ": " + zip_strerror(zip));
    }
    const zip_uint32_t unixType = (attributes >> 16) & UNIX_FILE_TYPE;
    const bool unixOther = system == ZIP_OPSYS_UNIX && unixType != 0 && unixType != UNIX_REGULAR_FILE;
    const bool dosFolder = system == ZIP_OPSYS_DOS && (attributes & DOS_FOLDER) != 0;
    if (unixOther || dosFolder) raiseFailure("the driver archive's " + member + " is not a regular file");
}

// Reads entry `index` to its end whatever its header says: the checksum is
// checked there, and data beyond the declared size is caught. The bytes are
// kept only when `keep`.
std::string readWholeMember(zip_t* zip, zip_uint64_t index, bool keep) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        raiseFailure("cannot read entry " + std::to_string(index) + " of the driver archive: " + zip_strerror(zip));
    }
    const std::string name = (stat.valid & ZIP_STAT_NAME) != 0 ? stat.name : std::to_string(index);
    if (stat.size > LARGEST_MEMBER) raiseFailure("the driver archive's " + name + " is too large for a driver");
    const std::unique_ptr<zip_file_t, MemberCloser> file(zip_fopen_index(zip, index, 0));
    if (!file) raiseFailure("cannot read " + name + ": " + zip_strerror(zip));
    std::string bytes;
    std::string chunk(READ_CHUNK, '\0');
    zip_uint64_t total = 0;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), chunk.data(), chunk.size());
        if (got < 0) raiseFailure("cannot read " + name + ": " + zip_file_strerror(file.get()));
        if (got == 0) break;
        total += static_cast<zip_uint64_t>(got);
        if (total > stat.size) raiseFailure("the archive's " + name + " is longer than its header says");
        if (keep) bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (total != stat.size) raiseFailure("the archive's " + name + " is shorter than its header says");
    return bytes;
}

}  // namespace

std::string readDriverMember(const std::filesystem::path& archive, const std::string& member) {
    const auto zip = openArchive(archive);
    const zip_int64_t found = zip_name_locate(zip.get(), member.c_str(), 0);
    if (found < 0) raiseFailure("the driver archive holds no " + member);
    const auto driver = static_cast<zip_uint64_t>(found);
    refuseOtherThanFile(zip.get(), driver, member);
    // A member that does not match its checksum or size spoils the whole download.
    std::string bytes;
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(entries); ++index) {
        std::string read = readWholeMember(zip.get(), index, index == driver);
        if (index == driver) bytes = std::move(read);
    }
    return bytes;
}

}  // namespace torineo
