#pragma once
// What the five file viewers share: reading the file, loading its lines
// behind a progress window, showing the table and deleting the file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/viewer_window.h"

namespace torineo {

using ViewerRow = std::vector<std::string>;

// The file's lines; every kind of line break ends a line, and the empty
// lines after the last text (a file ends with a line break) are none.
std::vector<std::string> textLines(const std::string& text);

// What one viewer makes of the lines of its file.
struct ViewedTable {
    std::vector<std::string> headings;
    std::size_t firstDataLine = 0;  // counted from 0
    std::function<ViewerRow(const std::string& line)> row;
};

struct FileViewer {
    ViewerLayout layout;                  // headings come from the table
    std::optional<std::string> progress;  // the progress window's title, when loading shows progress
    // Builds the headings and the row rule from the lines; throws for a file
    // it cannot show.
    std::function<ViewedTable(const std::vector<std::string>& lines)> table;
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
