#ifdef _WIN32

#include <windows.h>

#include <string>

#include "core/failure.h"
#include "picture/module_load.h"
#include "picture/picture_engine.h"

namespace torineo {

namespace {

// Looked for in the program's own folder only.
constexpr const wchar_t* MODULE_FILE = L"torineo_picture.dll";

}  // namespace

const PictureEngine* loadPictureModule() {
    HMODULE module = LoadLibraryExW(MODULE_FILE, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (module == nullptr) {
        raiseFailure("cannot load the picture module torineo_picture.dll (error " + std::to_string(GetLastError()) +
                     ")");
    }
    // The module stays loaded to the end: the pixels it made are freed by its code.
    const auto entry = reinterpret_cast<PictureEntry>(reinterpret_cast<void*>(GetProcAddress(module, PICTURE_ENTRY)));
    if (entry == nullptr) raiseFailure(std::string("torineo_picture.dll has no ") + PICTURE_ENTRY);
    return entry();
}

}  // namespace torineo

#endif
