#include "inventory/invent_result_viewer.h"

#include <memory>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/split.h"
#include "core/text_file.h"
#include "windows/viewer_text.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr std::size_t RESULT_FIELDS = 8;

// The rows below the heading row, eight fields each, cut from the file's
// text when the window shows them. The file is the program's own CSV, so a
// quoted field holding a comma stays one field.
class ResultRows final : public ViewerRows {
public:
    // Throws for a line of fewer than eight fields, before any row shows.
    explicit ResultRows(ViewerText text) : text_(std::move(text)) {
        for (std::size_t line = 1; line < text_.size(); ++line) {
            if (SplitViews(text_.line(line), ',').size() < RESULT_FIELDS)
                raiseFailure("line " + std::to_string(line + 1) + " has too few fields");
        }
    }

    std::size_t rowCount() const override { return text_.size() > 0 ? text_.size() - 1 : 0; }
    std::size_t columnCount() const override { return RESULT_FIELDS; }
    std::vector<std::string> row(std::size_t index) const override {
        const std::vector<std::string_view> fields = SplitViews(text_.line(index + 1), ',');
        return {fields.begin(), fields.begin() + RESULT_FIELDS};
    }

private:
    ViewerText text_;
};

}  // namespace

void resultInventFram() {
    try {
        const std::string path = fromPath(workPath(RESULTS_FOLDER, INVENTREPORT_NAME));
        ReadFileResult file = openReadFile(path);
        if (file.failed || !file.exists || !file.text) return;
        const std::unique_ptr<InventResultViewer> viewer =
            windowUi().openInventResultViewer(std::make_unique<ResultRows>(ViewerText(std::move(*file.text))));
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
