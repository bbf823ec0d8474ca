#pragma once
// The six table files in "./defFolder": one entry per line, read into the
// keyword tables (list kinds 1-4) and the ID tables (ID kinds 1-2).

#include <string>
#include <string_view>
#include <vector>

#include "settings/session.h"

namespace torineo {

struct [[nodiscard]] TableFileResult {
    bool failed = false;
};

// Kinds 1-4: blacklists 1, 2, 3 and the excluded keywords. Replaces the table
// with the file's trimmed, non-empty lines, dropping a line that the word test
// finds among the lines before it. A missing file leaves the table empty; any
// other kind gives failed without a log entry.
TableFileResult readListTable(int tableKind, Session& session);

// Kinds 1-2: auction IDs and ASINs. Like readListTable, but a line is dropped
// only when it equals an earlier one.
TableFileResult readDistTable(int tableKind, Session& session);

// The bytes a table file holds for the entries, one per line.
std::string listTableBytes(const std::vector<std::string>& listTable);

// Replaces the file `fileName` in the settings folder with the entries, one
// per line. The settings folder must exist.
TableFileResult writeListTable(std::string_view fileName, const std::vector<std::string>& listTable);

}  // namespace torineo
