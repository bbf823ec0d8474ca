/*
 * Forwards both calls to C functions looked up by name at run time, so a test links without the
 * library that defines them.
 */
#include "support/held_file.h"

#include <dlfcn.h>

#include <stdexcept>

namespace torineo::test {

namespace {
using FileCall = void (*)(const char*);

// RTLD_DEFAULT searches the libraries loaded into the process, preloaded ones included.
FileCall preloaded(const char* name) {
    const auto call = reinterpret_cast<FileCall>(::dlsym(RTLD_DEFAULT, name));
    if (call == nullptr) throw std::logic_error("the held-file library is not preloaded into this test");
    return call;
}
}  // namespace

void holdFile(const std::filesystem::path& path) { preloaded("torineo_hold_file")(path.c_str()); }

void releaseFile(const std::filesystem::path& path) { preloaded("torineo_release_file")(path.c_str()); }

}  // namespace torineo::test
