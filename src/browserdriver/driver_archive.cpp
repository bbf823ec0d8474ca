#include <zip.h>

#include <memory>

#include "browserdriver/driver_files.h"
#include "core/failure.h"
#include "core/paths.h"

namespace torineo {

namespace {

// A driver is some tens of megabytes; anything far larger is no driver.
constexpr zip_uint64_t LARGEST_DRIVER = 512ull * 1024 * 1024;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

}  // namespace

void extractDriver(const std::filesystem::path& archive, const std::string& member,
                   const std::filesystem::path& destination) {
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        raiseFailure("cannot open the driver archive " + fromPath(archive) + ": " + text);
    }
    const zip_int64_t index = zip_name_locate(zip.get(), member.c_str(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        raiseFailure("the driver archive holds no " + member);
    }
    if (stat.size > LARGEST_DRIVER) raiseFailure("the driver in the archive is too large: " + member);
    const std::unique_ptr<zip_file_t, MemberCloser> file(
        zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) raiseFailure(std::string("cannot read ") + member + ": " + zip_strerror(zip.get()));
    std::string bytes(stat.size, '\0');
    zip_uint64_t done = 0;
    while (done < stat.size) {
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + done, stat.size - done);
        if (got <= 0) raiseFailure(std::string("cannot read ") + member + ": " + zip_file_strerror(file.get()));
        done += static_cast<zip_uint64_t>(got);
    }
    installDriver(bytes, destination);
}

}  // namespace torineo
