/*
 * Removes the old log, lets the user pick a tool in the start window, and turns a choice, a closed
 * window or an exception into one result.
 */
#include "app/select_tool.h"

#include <filesystem>
#include <string>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {
constexpr std::string_view SEARCH_TOOL_NAME = "検索ツール";
constexpr std::string_view INVENT_TOOL_NAME = "在庫管理ツール";
}  // namespace

SelectToolResult selectToolFram() {
    try {
        // A log that does not exist is no error here; one that cannot be removed throws, and the
        // window is then not opened.
        std::filesystem::remove(workPath(LOG_FOLDER, OLD_LOG_NAME));
        const std::string title = std::string(SEARCH_TOOL) + "/" + std::string(INVENT_TOOL);
        const StartWindowResult chosen =
            windowUi().runStartWindow(title, {std::string(SEARCH_TOOL_NAME), std::string(INVENT_TOOL_NAME)});
        if (!chosen.executed) return {false, false, 0};
        return {false, true, chosen.toolKind};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false, 0};
    }
}

}  // namespace torineo
