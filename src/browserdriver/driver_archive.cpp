#include <zip.h>

#include <memory>

#include "browserdriver/driver_files.h"
#include "core/failure.h"
#include "core/paths.h"

namespace torineo {

namespace {

// A real driver is under 30 MB; anything far larger is no driver.
constexpr zip_uint64_t LARGEST_DRIVER = 64ull * 1024 * 1024;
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

}  // namespace

std::string readDriverMember(const std::filesystem::path& archive, const std::string& member) {
    const auto zip = openArchive(archive);
    const zip_int64_t found = zip_name_locate(zip.get(), member.c_str(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (found < 0 || zip_stat_index(zip.get(), static_cast<zip_uint64_t>(found), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        raiseFailure("the driver archive holds no " + member);
    }
    const auto index = static_cast<zip_uint64_t>(found);
    refuseOtherThanFile(zip.get(), index, member);
    if (stat.size > LARGEST_DRIVER) raiseFailure("the driver in the archive is too large: " + member);
    const std::unique_ptr<zip_file_t, MemberCloser> file(zip_fopen_index(zip.get(), index, 0));
    if (!file) raiseFailure(std::string("cannot read ") + member + ": " + zip_strerror(zip.get()));
    // Read to the end whatever the header says: the checksum is checked there,
    // and data beyond the declared size is caught.
    std::string bytes;
    while (true) {
        const std::size_t done = bytes.size();
        bytes.resize(done + READ_CHUNK);
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + done, READ_CHUNK);
        if (got < 0) raiseFailure(std::string("cannot read ") + member + ": " + zip_file_strerror(file.get()));
        bytes.resize(done + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (bytes.size() > stat.size) raiseFailure("the archive's " + member + " is longer than its header says");
    }
    if (bytes.size() != stat.size) raiseFailure("the archive's " + member + " is shorter than its header says");
    return bytes;
}

}  // namespace torineo
