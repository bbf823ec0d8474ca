/*
 * Reads the execution record file back into records for the resume check. An absent value is
 * accepted, but a count that does not convert or is out of range throws, and readExecResult turns
 * that into a logged failure. Records gather in a local list first, so the caller's list grows
 * only once the whole file has been read.
 */
#include "searchrun/exec_result_read.h"

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "runfiles/csv_records.h"

namespace torineo {

namespace {

std::optional<std::string> textAt(const std::vector<std::string>& fields, std::size_t column) {
    if (column >= fields.size() || fields[column].empty()) return std::nullopt;
    return fields[column];
}

// Pages, rows and items are counted from 0; the bound keeps the steps and
// sums the run makes of them within 64 bits. A count outside is a damaged
// record, refused like one that is no number at all.
constexpr long long MAX_RECORD_COUNT = (1LL << 62) - 1;

std::optional<long long> countAt(const std::vector<std::string>& fields, std::size_t column) {
    const auto text = textAt(fields, column);
    if (!text) return std::nullopt;
    const long long count = toInteger(*text);
    // Two counts at the upper bound add up to 2^63 - 2, which still fits a signed 64-bit integer.
    if (count < 0 || count > MAX_RECORD_COUNT) {
        // The message counts columns from 1, the code from 0.
        raiseFailure("the execution record holds the count " + *text + " in column " + std::to_string(column + 1));
    }
    return count;
}

execInfo_Ty recordOf(const std::vector<std::string>& fields) {
    // Values are given by position, so this order must match the fields of execInfo_Ty. Columns 0,
    // 3 and 4 are text: the term, its start time and its end time. The rest are counts.
    return {textAt(fields, 0),   countAt(fields, 1),  countAt(fields, 2),  textAt(fields, 3),   textAt(fields, 4),
            countAt(fields, 5),  countAt(fields, 6),  countAt(fields, 7),  countAt(fields, 8),  countAt(fields, 9),
            countAt(fields, 10), countAt(fields, 11), countAt(fields, 12), countAt(fields, 13), countAt(fields, 14)};
}

}  // namespace

ReadExecResultResult readExecResult(std::vector<execInfo_Ty>& records) {
    const ReadFileResult file = openReadFile(fromPath(workPath(RESULTS_FOLDER, EXECRESULT_NAME)));
    if (file.failed) return {true};
    // A missing file is a success that adds no records, and resumePoint then finds nothing to
    // resume.
    if (!file.exists) return {false};
    try {
        if (!file.text) raiseFailure("the execution record file is in no known encoding");
        const std::vector<CsvRecord> rows = readCsvRecords(*file.text);
        std::vector<execInfo_Ty> read;
        // Row 0 is skipped as it holds no record; a file with that row alone gives none.
        for (std::size_t i = 1; i < rows.size(); ++i) read.push_back(recordOf(rows[i].fields));
        records.insert(records.end(), read.begin(), read.end());
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
