#include "windows/file_viewer.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/popups.h"
#include "core/progress_bar.h"
#include "core/split.h"
#include "core/text_file.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr std::string_view LOADING = "の読み込み中";

// The data lines of a viewed file as the table's rows. The text is kept as
// read; a row's fields are cut from its line when the window asks for it.
class TableRows final : public ViewerRows {
public:
    TableRows(ViewerText text, ViewedTable table)
        : text_(std::move(text)),
          table_(std::move(table)),
          first_(std::min(table_.firstDataLine, text_.size())),
          widest_(table_.shown ? table_.shown->size() : 0) {}

    std::size_t rowCount() const override { return text_.size() - first_; }
    std::size_t columnCount() const override { return widest_; }

    std::vector<std::string> row(std::size_t index) const override {
        const std::vector<std::string_view> fields = SplitViews(text_.line(first_ + index), table_.separator);
        if (!table_.shown) return {fields.begin(), fields.end()};
        std::vector<std::string> row;
        row.reserve(table_.shown->size());
        for (std::size_t at : *table_.shown) row.emplace_back(at < fields.size() ? fields[at] : std::string_view());
        return row;
    }

    // Checks data line `index` before the window can show it: throws for a
    // line of too few fields and counts in its width.
    void check(std::size_t index) {
        if (table_.shown && table_.leastFields == 0) return;
        const std::size_t fields = SplitViews(text_.line(first_ + index), table_.separator).size();
        if (fields < table_.leastFields) throw std::runtime_error("a data line has fewer fields than the label line");
        if (!table_.shown) widest_ = std::max(widest_, fields);
    }

private:
    ViewerText text_;
    ViewedTable table_;
    std::size_t first_;
    std::size_t widest_;
};

// Checks every data line; false when the user cancelled the load.
bool loadRows(const FileViewer& viewer, TableRows& rows) {
    const int total = int(rows.rowCount());
    if (!viewer.progress) {
        for (int n = 0; n < total; ++n) rows.check(std::size_t(n));
        return true;
    }
    ProgressBarResult progress = createProgressBar(*viewer.progress + std::string(LOADING), *viewer.progress, total);
    if (progress.failed) throw std::runtime_error("the progress window could not be opened");
    ProgressWindow& window = *progress.window;
    for (int n = 1; n <= total; ++n) {
        if (cancelPopup(window)) {
            window.close();
            return false;
        }
        showProgressStep(window, n, total);
        rows.check(std::size_t(n - 1));
    }
    window.close();
    return true;
}

// Runs the window until it is closed or its file deleted.
void showRows(const ViewerLayout& layout, std::unique_ptr<const ViewerRows> rows, const std::string& path) {
    std::unique_ptr<ViewerWindow> window = windowUi().openViewerWindow(layout, std::move(rows));
    for (;;) {
        const ViewerCommand command = window->waitForEvent();
        if (command != ViewerCommand::Delete) break;
        if (popupDeleteFile(path)) break;
    }
    window->close();
}

}  // namespace

ViewerResult runFileViewer(const FileViewer& viewer, const std::string& path) {
    try {
        ReadFileResult read = openReadFile(path);
        if (read.failed) return {true, true};
        if (!read.exists || !read.text) return {};
        ViewerText text(std::move(*read.text));
        ViewedTable table = viewer.table(text);
        ViewerLayout layout = viewer.layout;
        layout.headings = table.headings;
        auto rows = std::make_unique<TableRows>(std::move(text), std::move(table));
        if (!loadRows(viewer, *rows)) return {};
        showRows(layout, std::move(rows), path);
        return {};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false};
    }
}

}  // namespace torineo
