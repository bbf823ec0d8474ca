#include "inventory/invent_result_viewer.h"

#include <memory>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/split.h"
#include "core/text_file.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr std::size_t RESULT_FIELDS = 8;

// The rows below the heading row, eight fields each. The file is the
// program's own CSV, so a quoted field holding a comma stays one field.
std::vector<std::vector<std::string>> resultRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t line = 1; line < lines.size(); ++line) {
        std::vector<std::string> fields = Split(lines[line], ',');
        if (fields.size() < RESULT_FIELDS) raiseFailure("line " + std::to_string(line + 1) + " has too few fields");
        fields.resize(RESULT_FIELDS);
        rows.push_back(std::move(fields));
    }
    return rows;
}

}  // namespace

void resultInventFram() {
    try {
        const std::string path = fromPath(workPath(RESULTS_FOLDER, INVENTREPORT_NAME));
        const ReadFileResult file = openReadFile(path);
        if (file.failed || !file.exists || !file.text) return;
        const std::unique_ptr<InventResultViewer> viewer = windowUi().openInventResultViewer(resultRows(*file.text));
        for (;;) {
            if (viewer->waitForEvent() == InventResultViewerCommand::Closed) break;
            if (popupDeleteFile(path)) break;
        }
        viewer->close();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
}

}  // namespace torineo
