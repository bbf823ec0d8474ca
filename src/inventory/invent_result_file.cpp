/*
 * Builds the result CSV in memory, a heading row and then one row per record, and hands it to the
 * caller's file unit only when the text is complete. A cancel or failure on the way therefore
 * leaves the unit without this file.
 */
#include "inventory/invent_result_file.h"

#include <array>
#include <filesystem>

#include "core/constants.h"
#include "core/csv_writer.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/progress_bar.h"
#include "inventory/write_cancelled.h"

namespace torineo {

namespace {

constexpr std::string_view TITLE = "在庫管理結果ファイル";
// The order must match the fields in recordRow, and the result viewer expects eight of them in
// each row.
constexpr std::array<std::string_view, 8> HEADINGS = {"status", "出品者SKU",      "ASIN", "価格",
                                                      "数量",   "発送までの日数", "結果", "備考"};

// An empty value gives no text rather than "0", so an undecided status differs from a status of
// zero.
template <typename Number>
std::optional<std::string> numberText(const PackedOptional<Number>& value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

std::string recordRow(const inventURL_Ty& record) {
    return csvRow({numberText(record.status), record.sku, record.asin, reportValueText(record.price),
                   reportValueText(record.entry), numberText(record.daysToShip), record.result, record.remark});
}

}  // namespace

InventFileResult outputInventResult(const std::vector<inventURL_Ty>& records, FileUnit& unit) {
    try {
        const ProgressBarResult progress =
            createProgressBar(std::string(TITLE) + "作成中", std::string(TITLE), static_cast<int>(records.size()));
        if (progress.failed) return {true, false};
        std::string text = csvRow({HEADINGS.begin(), HEADINGS.end()});
        const int total = static_cast<int>(records.size());
        // Counts from 1 for the progress display, so record n lies at index n - 1. Without records
        // only the heading row is written.
        for (int n = 1; n <= total; ++n) {
            pollCancel(*progress.window);
            showProgressStep(*progress.window, n, total);
            text += recordRow(records[static_cast<std::size_t>(n - 1)]);
        }
        progress.window->close();
        std::filesystem::create_directories(workPath(RESULTS_FOLDER));
        unit.add(workPath(RESULTS_FOLDER, INVENTREPORT_NAME), text);
        return {false, false};
    } catch (const WriteCancelled&) {
        return {false, true};
    } catch (const std::system_error& error) {
        logCaughtFailure(92, osErrorMessage(error));
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
    }
    return {true, false};
}

}  // namespace torineo
