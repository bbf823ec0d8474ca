/*
 * Appends a term's items to the two intermediate files and moves the record's row counters along.
 * Both writers keep one order: rows to the file, then the counter in memory, then the record
 * through writeExecResult. A stop in between therefore leaves surplus rows rather than a count
 * without rows, and readTempInfo cuts such rows off on resume.
 */
#include <fstream>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/safe_write.h"
#include "listing/batches.h"
#include "records/exec_info.h"
#include "runfiles/temp_files.h"
#include "runfiles/temp_paths.h"
#include "runfiles/temp_rows.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Appends rows `from` to `to` - 1 of the item list; the mark goes in only when
// the file starts out empty, so a file that grows over a resume keeps one.
void appendRows(const std::filesystem::path& path, const std::vector<searchResult_Ty>& items, long long from,
                long long to, std::string (*row)(const searchResult_Ty&)) {
    std::filesystem::create_directories(workPath(TEMP_FOLDER));
    const bool fresh = !std::filesystem::exists(path) || std::filesystem::file_size(path) == 0;
    std::string bytes = fresh ? std::string(BYTE_ORDER_MARK) : std::string();
    // All rows are built before the file is opened, so an index past the item list throws from
    // at() with nothing written.
    for (long long i = from; i < to; ++i) bytes += row(items.at(static_cast<std::size_t>(i)));
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) raiseFailure("cannot open " + fromPath(path) + " for appending");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) raiseFailure("cannot write " + fromPath(path));
    out.close();
    // On the disk before the record that counts the rows is saved.
    syncAppended(path);
}

}  // namespace

TempFileResult writeTempYahooInfo(const RunTerm& term) {
    try {
        execInfo_Ty& record = term.record();
        const long long saved = record.exitYahooRow.value_or(0);
        const long long collected = record.allResultRow.value_or(0);
        // Nothing new since the last save, so neither file is touched. With 50 saved and 80
        // collected, items 50 to 79 are appended and the counter becomes 80.
        if (saved >= collected) return {false};
        appendRows(tempYahooPath(), term.items(), saved, collected, tempYahooRow);
        record.exitYahooRow = collected;
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
        return {true};
    }
    return {writeExecResult(term.run.stcExecInfo).failed};
}

TempFileResult writeTempAmazonInfo(const RunTerm& term, std::size_t getRowPos, std::optional<long long> batchSize) {
    try {
        execInfo_Ty& record = term.record();
        // The position counts from 0, so position 9 makes 10 finished items. If 5 were saved
        // before, a closing batch appends items 5 to 9.
        const long long end = static_cast<long long>(getRowPos) + 1;
        // While the batch is open this succeeds without writing; its rows wait for the call that
        // closes it.
        if (!closesBatch(end, record.allResultRow.value_or(0), batchSize)) return {false};
        appendRows(tempAmazonPath(), term.items(), record.exitAmazonRow.value_or(0), end, tempAmazonRow);
        record.exitAmazonRow = end;
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
        return {true};
    }
    return {writeExecResult(term.run.stcExecInfo).failed};
}

}  // namespace torineo
