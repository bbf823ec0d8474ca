/*
 * Searches and edits two kinds of table, lists of keywords and tables of IDs. Each public
 * operation except hasWordOf runs its body inside guarded, so a body may throw and the caller
 * still gets a result with failed set. Adding and updating first turn away a text that is
 * undefined, empty once trimmed or already known, and only then change the table. Row numbers go
 * through checkedRow before they serve as an index.
 */
#include "settings/list_tables.h"

#include <algorithm>
#include <source_location>

#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/popups.h"
#include "core/trim.h"
#include "core/value_tests.h"

namespace torineo {

namespace {

constexpr int DUPLICATE_POPUP = 12;

// The words of a text, cut at every run of white space.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const CodePoint& c : codePoints(text)) {
        if (isWhiteSpace(c.value)) {
            if (!word.empty()) words.push_back(std::move(word));
            // After the move the string's content is unspecified, so it must be cleared before the
            // next word is gathered.
            word.clear();
        } else {
            // Copies the whole code point from the text, so a character of several bytes is not
            // split.
            word.append(text, c.start, c.length);
        }
    }
    // The last word has no white space after it to trigger the push in the loop.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::size_t checkedRow(int row, std::size_t size) {
    // Rows count from 0: a table of 3 accepts 0 to 2, and an empty table accepts none.
    if (row < 0 || static_cast<std::size_t>(row) >= size) {
        raiseFailure("row " + std::to_string(row) + " is outside a table of " + std::to_string(size));
    }
    return static_cast<std::size_t>(row);
}

// Runs a table operation, turning an unexpected failure into a logged code 91.
// The default location names the public operation that called this.
template <typename Result, typename Operation>
Result guarded(Operation operation, std::source_location caller = std::source_location::current()) {
    try {
        return operation();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR, caller);
        // Result must be default-constructible with a failed member; its other flag stays false,
        // so a failure never reports a change or a find.
        Result failed;
        failed.failed = true;
        return failed;
    }
}

}  // namespace

// With the entry "red", the text "red shoes" matches and "redder" does not. An entry that contains
// white space itself cannot match, since no word contains any.
bool hasWordOf(const std::string& text, const ListTable& table) {
    if (table.empty()) return false;
    for (const std::string& word : wordsOf(text)) {
        if (std::find(table.begin(), table.end(), word) != table.end()) return true;
    }
    return false;
}

TableSearchResult searchListTable(const std::optional<std::string>& srhCode, const ListTable& srhListTable) {
    return guarded<TableSearchResult>([&]() -> TableSearchResult {
        return {false, srhCode && hasWordOf(*srhCode, srhListTable)};
    });
}

TableSearchResult searchListTableNear(const std::optional<std::string>& srhCode, const ListTable& srhListTable) {
    return guarded<TableSearchResult>([&]() -> TableSearchResult {
        if (!srhCode) return {false, false};
        const bool found = std::any_of(srhListTable.begin(), srhListTable.end(), [&](const std::string& entry) {
            // Compares the bytes as they stand, with no trimming or case folding: the entry "red"
            // is found in "redder", which the word test would pass over.
            return srhCode->find(entry) != std::string::npos;
        });
        return {false, found};
    });
}

TableSearchResult searchDistTable(const std::optional<std::string>& srhCode, const DistTable& srhDistTable) {
    return guarded<TableSearchResult>([&]() -> TableSearchResult {
        return {false, srhCode && srhDistTable.contains(trimBlanks(*srhCode))};
    });
}

TableAddResult addDistListTable(const std::optional<std::string>& addData, ListTable& listTable) {
    return guarded<TableAddResult>([&]() -> TableAddResult {
        // The dereference below relies on this test having turned away an absent text.
        if (checkUndefined(addData)) return {false, false};
        std::string entry = trimBlanks(*addData);
        // An empty entry would be contained in every text.
        if (entry.empty() || hasWordOf(entry, listTable)) return {false, false};
        listTable.push_back(std::move(entry));
        return {false, true};
    });
}

TableAddResult addDistListTable(const std::optional<std::string>& addData, DistTable& distTable) {
    return guarded<TableAddResult>([&]() -> TableAddResult {
        if (checkUndefined(addData)) return {false, false};
        const std::string id = trimBlanks(*addData);
        if (id.empty()) return {false, false};
        return {false, distTable.add(id)};
    });
}

TableUpdateResult updateDistListTable(const std::optional<std::string>& upData, int setRow, ListTable& listTable) {
    return guarded<TableUpdateResult>([&]() -> TableUpdateResult {
        if (checkUndefined(upData)) return {false, false};
        // Stored trimmed, as a load of the file would give it back.
        std::string entry = trimBlanks(*upData);
        if (entry.empty()) return {false, false};
        if (hasWordOf(entry, listTable)) {
            outputPopup(DUPLICATE_POPUP);
            return {false, false};
        }
        // The row is checked last, so a bad row with an empty or known text has already returned
        // as not updated; only a new text makes it a failure.
        listTable[checkedRow(setRow, listTable.size())] = std::move(entry);
        return {false, true};
    });
}

TableUpdateResult updateDistListTable(const std::optional<std::string>& upData, int setRow, DistTable& distTable) {
    return guarded<TableUpdateResult>([&]() -> TableUpdateResult {
        if (checkUndefined(upData)) return {false, false};
        const std::string id = trimBlanks(*upData);
        if (id.empty()) return {false, false};
        // Tests the whole ID, not its words, so unlike the list version it refuses only an ID that
        // the table itself reports as present.
        if (distTable.contains(id)) {
            outputPopup(DUPLICATE_POPUP);
            return {false, false};
        }
        distTable.replace(checkedRow(setRow, distTable.entries().size()), id);
        return {false, true};
    });
}

TableDeleteResult deleteDistListTableRow(int delRow, ListTable& listTable) {
    return guarded<TableDeleteResult>([&]() -> TableDeleteResult {
        const std::size_t row = checkedRow(delRow, listTable.size());
        // Later entries move up by one, so row numbers taken earlier go stale: after row 1 is
        // removed, the former row 3 is row 2. A caller removing several rows must start from the
        // bottom.
        listTable.erase(listTable.begin() + static_cast<std::ptrdiff_t>(row));
        return {false, true};
    });
}

TableDeleteResult deleteDistListTableRow(int delRow, DistTable& distTable) {
    return guarded<TableDeleteResult>([&]() -> TableDeleteResult {
        distTable.removeRow(checkedRow(delRow, distTable.entries().size()));
        return {false, true};
    });
}

}  // namespace torineo
