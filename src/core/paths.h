#pragma once
// Every path is the working directory, a fixed folder and a fixed file name.
// Texts are UTF-8 inside the program; these convert at the file-system edge.

#include <filesystem>
#include <string>
#include <string_view>

namespace torineo {

std::filesystem::path toPath(std::string_view utf8);
std::string fromPath(const std::filesystem::path& path);

// working directory / folder / name
std::filesystem::path workPath(std::string_view folder, std::string_view name = {});

// The name shown in popups for a file in a folder: "./" + folder + "/" + name.
std::string shownName(std::string_view folder, std::string_view name);

}  // namespace torineo
