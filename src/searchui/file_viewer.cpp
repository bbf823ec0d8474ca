/*
 * Reads a text file, turns its lines into table rows and shows them in a viewer window.
 * runFileViewer splits the text with textLines, lets the viewer's table function derive headings,
 * first data line and row rule from those lines, has loadRows build the rows and passes them to
 * showRows, which blocks until the window is done. Exceptions thrown on the way end in
 * runFileViewer's catch.
 */
#include "searchui/file_viewer.h"

#include <memory>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/popups.h"
#include "core/text_file.h"
#include "core/ui.h"

namespace torineo {

namespace {

constexpr std::string_view LOADING = "の読み込み中";

// The rows of the data lines; nothing when the user cancelled the load.
std::optional<std::vector<ViewerRow>> loadRows(const FileViewer& viewer, const ViewedTable& table,
                                               const std::vector<std::string>& lines) {
    // The cap keeps the subtraction below from wrapping when the file is shorter than its heading
    // part: with firstDataLine 2 and one line, first is 1 and total 0.
    const std::size_t first = std::min(table.firstDataLine, lines.size());
    const int total = int(lines.size() - first);
    std::vector<ViewerRow> rows;
    rows.reserve(std::size_t(total));
    if (!viewer.progress) {
        for (std::size_t i = first; i < lines.size(); ++i) rows.push_back(table.row(lines[i]));
        return rows;
    }
    ProgressBarResult progress = createProgressBar(*viewer.progress + std::string(LOADING), *viewer.progress, total);
    // The failure arrives as a flag; throwing turns it into the logged, failed result of
    // runFileViewer.
    if (progress.failed) throw std::runtime_error("the progress window could not be opened");
    ProgressWindow& window = *progress.window;
    for (int n = 1; n <= total; ++n) {
        // Asked before each row. A cancel drops the rows built so far and gives nothing, which
        // differs from an empty table: that one still opens the viewer.
        if (cancelPopup(window)) {
            window.close();
            return std::nullopt;
        }
        showProgressStep(window, n, total);
        // n counts from 1 for the progress display, hence the n - 1.
        rows.push_back(table.row(lines[first + std::size_t(n - 1)]));
    }
    window.close();
    return rows;
}

// Runs the window until it is closed or its file deleted.
void showRows(const FileViewer& viewer, const ViewedTable& table, std::vector<ViewerRow> rows,
              const std::string& path) {
    ViewerLayout layout = viewer.layout;
    layout.headings = table.headings;
    std::unique_ptr<ViewerWindow> window = ui().openViewerWindow(layout, std::move(rows));
    for (;;) {
        const ViewerCommand command = window->waitForEvent();
        if (command != ViewerCommand::Delete) break;
        // When popupDeleteFile gives false the window stays open and waits for the next command.
        if (popupDeleteFile(path)) break;
    }
    window->close();
}

}  // namespace

// Splits at "\r\n", "\r" or "\n" and keeps empty lines between texts: "a\r\n\r\nb\n" gives "a", ""
// and "b".
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // compare() clips at the end of the text, so a lone "\r" as last character is unequal to
        // the pair and counts as one.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

ViewerResult runFileViewer(const FileViewer& viewer, const std::string& path) {
    try {
        const ReadFileResult read = openReadFile(path);
        if (read.failed) return {true, true};
        if (!read.exists || !read.text) return {};
        // The result files are written with a byte-order mark, which the reader keeps.
        const std::vector<std::string> lines = textLines(withoutByteOrderMark(*read.text));
        const ViewedTable table = viewer.table(lines);
        std::optional<std::vector<ViewerRow>> rows = loadRows(viewer, table, lines);
        if (!rows) return {};
        showRows(viewer, table, std::move(*rows), path);
        return {};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false};
    }
}

}  // namespace torineo
