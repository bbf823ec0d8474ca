#pragma once
// Files of the settings folder "./defFolder".

#include <string_view>
#include <vector>

#include "core/text_file.h"

namespace torineo {

// Reads a file of the settings folder with the text reader.
ReadFileResult readSettingsFile(std::string_view fileName);

// Replaces a file of the settings folder with `lines` in the system text
// encoding, each ended by CR LF, after waiting (popup kind 7) while another
// program holds it open. The folder must exist. Throws on failure.
void writeSettingsFile(std::string_view fileName, const std::vector<std::string>& lines);

}  // namespace torineo
