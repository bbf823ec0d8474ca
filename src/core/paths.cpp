/*
 * Converts between UTF-8 texts and file-system paths, and builds paths and display names from a
 * folder and a name.
 */
#include "core/paths.h"

namespace torineo {

std::filesystem::path toPath(std::string_view utf8) {
    // The char8_t text makes the path read the bytes as UTF-8, whatever the system's narrow
    // encoding is.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string fromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path workPath(std::string_view folder, std::string_view name) {
    std::filesystem::path path = std::filesystem::current_path() / toPath(folder);
    // Appending an empty name would leave a trailing separator on the folder.
    if (!name.empty()) path /= toPath(name);
    return path;
}

std::string shownName(std::string_view folder, std::string_view name) {
    return "./" + std::string(folder) + "/" + std::string(name);
}

}  // namespace torineo
