/*
 * Turns the whole list of execution records into CSV text in memory, then replaces the record file
 * with it. Each record becomes one row, the byte-order mark and header go in front, and only then
 * is the file waited for and written. Nothing is kept between calls, so the caller passes every
 * record each time, not just the changed one.
 */
#include "records/exec_info.h"

#include <filesystem>

#include "core/constants.h"
#include "core/csv_writer.h"
#include "core/error_log.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// An absent value stays absent instead of turning into "0", which is a real count.
std::optional<std::string> integerField(const std::optional<long long>& value) {
    if (!value) return std::nullopt;
    return std::to_string(*value);
}

// The order must match EXEC_INFO_LABELS, because only its position ties a cell to its heading.
std::string recordRow(const execInfo_Ty& record) {
    return csvRow(
        {record.getInfo, integerField(record.startYahooPage), integerField(record.endYahooPage), record.startDateTime,
         record.endDateTime, integerField(record.exitYahooPage), integerField(record.allResultRow),
         integerField(record.exitYahooRow), integerField(record.exitAmazonRow), integerField(record.exitResultRow),
         integerField(record.subTotalResult), integerField(record.advertOutputEnt), integerField(record.subTotalAdvert),
         integerField(record.priceOutputEnt), integerField(record.subTotalPrice)});
}

std::string recordFileBytes(const std::vector<execInfo_Ty>& records) {
    std::string bytes(BYTE_ORDER_MARK);
    bytes += csvRow({EXEC_INFO_LABELS.begin(), EXEC_INFO_LABELS.end()});
    for (const execInfo_Ty& record : records) bytes += recordRow(record);
    return bytes;
}

}  // namespace

ExecResultFileResult writeExecResult(const std::vector<execInfo_Ty>& records) {
    try {
        std::filesystem::create_directories(workPath(RESULTS_FOLDER));
        const std::filesystem::path path = workPath(RESULTS_FOLDER, EXECRESULT_NAME);
        waitUntilFileIsFree(path, shownName(RESULTS_FOLDER, EXECRESULT_NAME));
        writeFileSafely(path, recordFileBytes(records));
        return {false};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

}  // namespace torineo
