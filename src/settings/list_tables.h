#pragma once
// Searching and editing the keyword tables (list tables) and the ID tables.
// Every operation logs an unexpected failure with code 91 and gives failed.

#include <optional>
#include <string>

#include "records/tables.h"

namespace torineo {

struct [[nodiscard]] TableSearchResult {
    bool failed = false;
    bool found = false;
};

struct [[nodiscard]] TableAddResult {
    bool failed = false;
    bool added = false;
};

struct [[nodiscard]] TableUpdateResult {
    bool failed = false;
    bool updated = false;
};

struct [[nodiscard]] TableDeleteResult {
    bool failed = false;
    bool deleted = false;
};

// Word test: the text, with runs of white space (U+3000 included) taken as
// one blank, is cut into words; found when a word equals an entry exactly.
TableSearchResult searchListTable(const std::optional<std::string>& srhCode, const ListTable& srhListTable);

// Containment test: found when an entry occurs anywhere inside the text.
TableSearchResult searchListTableNear(const std::optional<std::string>& srhCode, const ListTable& srhListTable);

// ID test: found when the trimmed text is in the table.
TableSearchResult searchDistTable(const std::optional<std::string>& srhCode, const DistTable& srhDistTable);

// Appends the trimmed text unless the table already has it (list tables: by
// the word test; ID tables: by the ID test). A text that is empty once
// trimmed adds nothing.
TableAddResult addDistListTable(const std::optional<std::string>& addData, ListTable& listTable);
TableAddResult addDistListTable(const std::optional<std::string>& addData, DistTable& distTable);

// Puts the trimmed text in place of the entry at `setRow`; a text that the
// table already has (the row's own entry included) shows popup kind 12 and
// changes nothing. A row outside the table is a failure.
TableUpdateResult updateDistListTable(const std::optional<std::string>& upData, int setRow, ListTable& listTable);
TableUpdateResult updateDistListTable(const std::optional<std::string>& upData, int setRow, DistTable& distTable);

// Removes the entry at `delRow`; a row outside the table is a failure.
TableDeleteResult deleteDistListTableRow(int delRow, ListTable& listTable);
TableDeleteResult deleteDistListTableRow(int delRow, DistTable& distTable);

// The word test without failure handling, for callers that handle their own.
bool hasWordOf(const std::string& text, const ListTable& table);

}  // namespace torineo
