/*
 * Places a bare file name inside the settings folder for the text reader and writer; the wait must
 * precede the write, which needs the file free.
 */
#include "settings/settings_file.h"

#include "core/constants.h"
#include "core/held_file.h"
#include "core/paths.h"

namespace torineo {

ReadFileResult readSettingsFile(std::string_view fileName) {
    return openReadFile(fromPath(workPath(DEF_FOLDER, fileName)));
}

void writeSettingsFile(std::string_view fileName, const std::vector<std::string>& lines) {
    const std::filesystem::path path = workPath(DEF_FOLDER, fileName);
    waitUntilFileIsFree(path, shownName(DEF_FOLDER, fileName));
    writeSystemTextFile(path, lines);
}

}  // namespace torineo
