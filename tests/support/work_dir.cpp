/*
 * Gives a test an empty current folder of its own, and reads and writes files byte for byte.
 * TempWorkDir depends on order: the old folder is noted before the change, and the new one is left
 * before it is removed. The current folder belongs to the whole process, so nested objects must
 * end in reverse order.
 */
#include "support/work_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/constants.h"
#include "core/site_addresses.h"

namespace torineo::test {

namespace {
std::filesystem::path uniqueTempFolder() {
    // The process ID separates test programs running side by side, the counter the folders within
    // one: torineo-test-4711-0, then torineo-test-4711-1.
    static std::atomic<int> counter{0};
    const auto name = "torineo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    // Process IDs are reused, so an old folder may still have this name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
}  // namespace

TempWorkDir::TempWorkDir() : previous_(std::filesystem::current_path()), path_(uniqueTempFolder()) {
    std::filesystem::current_path(path_);
    forgetSiteAddresses();
}

TempWorkDir::~TempWorkDir() {
    // A destructor must not throw, so cleanup errors are dropped.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
    forgetSiteAddresses();
}

void TempWorkDir::makeSettingsFolder() const { std::filesystem::create_directories(path_ / DEF_FOLDER); }

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << bytes;
}

std::string fixturePath(const std::string& relative) { return std::string(TORINEO_FIXTURES) + "/" + relative; }

// The explicit length keeps the zero byte, where a plain C string would end.
std::string undecodableBytes() { return std::string("\xFF\xFE\x00\xD8\x81\x7F", 6); }

}  // namespace torineo::test
