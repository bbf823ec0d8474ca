/*
 * Fills the title name into a fixed dialog title and asks ui() for a file, giving an exception
 * back as no choice.
 */
#include "windows/file_dialog.h"

#include <string_view>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/ui.h"

namespace torineo {

namespace {
constexpr std::string_view TITLE_MARK = "[タイトル名]";
constexpr std::string_view DIALOG_TITLE = "[タイトル名]ファイルの取得";
}  // namespace

std::optional<std::string> getFileName(const std::string& titleName, const std::string& iniDir,
                                       const std::string& iniWildcard) {
    try {
        std::string title(DIALOG_TITLE);
        // DIALOG_TITLE must contain TITLE_MARK: without it find gives npos, replace throws, and
        // the dialog never opens.
        title.replace(title.find(TITLE_MARK), TITLE_MARK.size(), titleName);
        return ui().chooseOpenFile(title, iniDir, {{titleName, iniWildcard}});
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return std::nullopt;
    }
}

}  // namespace torineo
