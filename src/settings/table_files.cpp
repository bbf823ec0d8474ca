/*
 * Maps a table kind to a table in the session and its file name, then loads that file through one
 * template shared by both table types. Each line is put into its saved form and trimmed before an
 * adder for the table type deals with duplicates. Saving takes a plain list of entries, and
 * tableLines prepares it for the file and for the byte form alike, so the two agree.
 */
#include "settings/table_files.h"

#include <optional>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/trim.h"
#include "settings/list_tables.h"
#include "settings/session.h"
#include "settings/settings_file.h"
#include "settings/value_line.h"

namespace torineo {

namespace {

template <typename Table>
struct TableFile {
    // Points into the caller's session and owns nothing, so it must not outlive that session.
    Table* table;
    std::string_view fileName;
};

std::optional<TableFile<ListTable>> listTableOf(int tableKind, Session& session) {
    switch (tableKind) {
        case 1:
            return TableFile<ListTable>{&session.stcBlackList1, BLACKLIST1_NAME};
        case 2:
            return TableFile<ListTable>{&session.stcBlackList2, BLACKLIST2_NAME};
        case 3:
            return TableFile<ListTable>{&session.stcBlackList3, BLACKLIST3_NAME};
        case 4:
            return TableFile<ListTable>{&session.stcDesKeyword, DESKEYWORD_NAME};
        default:
            // The empty result makes readTable fail before it clears or reads anything.
            return std::nullopt;
    }
}

std::optional<TableFile<DistTable>> distTableOf(int tableKind, Session& session) {
    switch (tableKind) {
        case 1:
            return TableFile<DistTable>{&session.stcAuctionIdTable, AUCTIONID_NAME};
        case 2:
            return TableFile<DistTable>{&session.stcAsinTable, ASIN_NAME};
        default:
            return std::nullopt;
    }
}

void addListEntry(ListTable& table, const std::string& line) {
    // The order of the lines matters: "red" followed by "red shoes" keeps only the first, while
    // "red shoes" followed by "red" keeps both.
    if (!hasWordOf(line, table)) table.push_back(line);
}

// Gives the member function the plain signature that readTable's addEntry pointer needs.
void addDistEntry(DistTable& table, const std::string& line) { table.add(line); }

// Empties the table, then offers it every trimmed non-empty line of its file.
// A carriage return inside a line is taken as the blank that saving the
// entry writes for it, so that the table in use is the table saved.
template <typename Table>
TableFileResult readTable(const std::optional<TableFile<Table>>& file, void (*addEntry)(Table&, const std::string&)) {
    if (!file) return {true};
    try {
        // Emptied before the file is opened, so after a failed read the former entries are gone
        // too, and duplicates are judged only among the lines of this file.
        file->table->clear();
        const auto [failed, exists, text] = readSettingsFile(file->fileName);
        if (failed) return {true};
        if (!exists) return {false};
        if (!text) raiseFailure("the encoding of " + std::string(file->fileName) + " could not be recognised");
        for (const std::string& rawLine : splitLines(withoutByteOrderMark(*text))) {
            // The order matters: oneLine turns a tab or carriage return at either end into a
            // blank, which trimBlanks can then remove. There is no tag or comment test, so a line
            // such as "#1" becomes an entry.
            const std::string line = trimBlanks(oneLine(rawLine));
            if (!line.empty()) addEntry(*file->table, line);
        }
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

std::vector<std::string> tableLines(const std::vector<std::string>& listTable) {
    std::vector<std::string> lines;
    lines.reserve(listTable.size());
    // Keeps one entry to one line: an entry "a\nb" is saved as "a b", where the raw text would
    // load as two entries.
    for (const std::string& entry : listTable) lines.push_back(oneLine(entry));
    return lines;
}

}  // namespace

TableFileResult readListTable(int tableKind, Session& session) {
    return readTable(listTableOf(tableKind, session), addListEntry);
}

TableFileResult readDistTable(int tableKind, Session& session) {
    return readTable(distTableOf(tableKind, session), addDistEntry);
}

std::string listTableBytes(const std::vector<std::string>& listTable) { return systemTextBytes(tableLines(listTable)); }

TableFileResult writeListTable(std::string_view fileName, const std::vector<std::string>& listTable) {
    try {
        writeSettingsFile(fileName, tableLines(listTable));
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
