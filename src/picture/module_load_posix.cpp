#ifndef _WIN32

#include <dlfcn.h>

#include <string>

#include "core/failure.h"
#include "picture/module_load.h"
#include "picture/picture_engine.h"

namespace torineo {

namespace {

// Found beside the program through its run path.
constexpr const char* MODULE_FILE = "torineo_picture.so";

}  // namespace

const PictureEngine* loadPictureModule() {
    void* module = ::dlopen(MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) raiseFailure(std::string("cannot load the picture module: ") + ::dlerror());
    // The module stays loaded to the end: the pixels it made are freed by its code.
    const auto entry = reinterpret_cast<PictureEntry>(::dlsym(module, PICTURE_ENTRY));
    if (entry == nullptr) raiseFailure(std::string(MODULE_FILE) + " has no " + PICTURE_ENTRY);
    return entry();
}

}  // namespace torineo

#endif
