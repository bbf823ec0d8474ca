#pragma once
// What the five file viewers share: reading the file, loading its lines
// behind a progress window, showing the table and deleting the file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows/viewer_text.h"
#include "windows/viewer_window.h"

namespace torineo {

// What one viewer makes of the lines of its file. A row is made from its
// line only when the window shows it; loading checks every line first.
struct ViewedTable {
    std::vector<std::string> headings;
    std::size_t firstDataLine = 0;  // counted from 0
    char separator = ',';
    // The positions of the fields shown, in this order; a line without one
    // shows it empty. Nothing: every field of the line.
    std::optional<std::vector<std::size_t>> shown;
    // A data line of fewer fields cannot be shown: the load fails.
    std::size_t leastFields = 0;
};

struct FileViewer {
    ViewerLayout layout;                  // headings come from the table
    std::optional<std::string> progress;  // the progress window's title, when loading shows progress
    // Builds the headings and the row rule from the lines; throws for a file
    // it cannot show.
    std::function<ViewedTable(const ViewerText& lines)> table;
};

struct [[nodiscard]] ViewerResult {
    bool failed = false;
    bool readFailed = false;  // the text reader failed (and logged it)
};

// Reads `path`, loads its rows and shows them until "終了", the close box or a
// confirmed "削除". A missing file or a cancelled load shows nothing. An
// unexpected failure is logged with code 91 and gives failed.
ViewerResult runFileViewer(const FileViewer& viewer, const std::string& path);

}  // namespace torineo
