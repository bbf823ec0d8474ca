#include "inventory/invent_report.h"

#include <array>
#include <filesystem>

#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "core/text_file.h"
#include "core/unicode_digits.h"
#include "searchui/file_dialog.h"

namespace torineo {

namespace {

constexpr std::string_view REPORT_TITLE = "出品レポート";
constexpr std::string_view SKU_COLUMN = "出品者SKU";
constexpr std::array<std::string_view, 2> ASIN_COLUMNS = {"ASIN", "商品ID"};
constexpr std::string_view PRICE_COLUMN = "価格";
constexpr std::string_view QUANTITY_COLUMN = "数量";
constexpr int REPORT_FORMAT_CODE = 10;

std::string reportMessage(const std::string& path) { return std::string(REPORT_TITLE) + "ファイル(" + path + ")"; }

std::vector<std::string> splitAtTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Digits only (of any script, as the report's own tools may write them)
// give an integer; anything else, or a number too large to hold, stays text.
ReportValue reportValue(const std::string& text) {
    if (text.empty()) return text;
    for (const CodePoint& c : codePoints(text)) {
        if (decimalDigitValue(c.value) < 0) return text;
    }
    try {
        return toInteger(text);
    } catch (const std::out_of_range&) {
        return text;
    }
}

struct Columns {
    std::optional<std::size_t> sku;
    std::optional<std::size_t> asin;
    std::optional<std::size_t> price;
    std::optional<std::size_t> quantity;
};

Columns columnsOf(const std::string& header) {
    Columns columns;
    const std::vector<std::string> names = splitAtTabs(header);
    // Left to right: a later column of the same name wins.
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::string& name = names[position];
        if (name == SKU_COLUMN) columns.sku = position;
        if (name == ASIN_COLUMNS[0] || name == ASIN_COLUMNS[1]) columns.asin = position;
        if (name == PRICE_COLUMN) columns.price = position;
        if (name == QUANTITY_COLUMN) columns.quantity = position;
    }
    return columns;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

DataframeResult getDataframe(const std::string& fileName) {
    try {
        const std::string bytes = readWholeFile(toPath(fileName));
        std::optional<std::string> text = decodeShiftJis(bytes);
        if (!text) text = decodeCp932(bytes);
        if (!text) text = decodeUtf8(bytes);
        if (!text) {
            outputErrorLog(REPORT_FORMAT_CODE, reportMessage(fileName), std::nullopt);
            return {true, {}};
        }
        return {false, splitLines(withoutByteOrderMark(std::move(*text)))};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}};
    }
}

InventReportResult inventRecordsOf(const std::vector<std::string>& lines, const std::string& path) {
    const Columns columns = columnsOf(lines.empty() ? std::string() : lines.front());
    if (!columns.sku || !columns.asin || !columns.price || !columns.quantity) {
        try {
            raiseFailure("the listing report lacks a column");
        } catch (...) {
            logCaughtFailure(REPORT_FORMAT_CODE, reportMessage(path));
        }
        return {true, std::nullopt};
    }
    std::vector<inventURL_Ty> records;
    for (std::size_t row = 1; row < lines.size(); ++row) {
        if (isBlank(lines[row])) continue;
        const std::vector<std::string> fields = splitAtTabs(lines[row]);
        records.push_back({std::nullopt, fields.at(*columns.sku), fields.at(*columns.asin),
                           reportValue(fields.at(*columns.price)), reportValue(fields.at(*columns.quantity)),
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    return {false, std::move(records)};
}

InventReportResult readInventReport(std::string& inventToolFolder) {
    const std::optional<std::string> chosen = getFileName(std::string(REPORT_TITLE), inventToolFolder, "*");
    if (!chosen) return {false, std::vector<inventURL_Ty>{}};
    const DataframeResult frame = getDataframe(*chosen);
    if (frame.failed) return {true, std::nullopt};
    try {
        inventToolFolder = fromPath(toPath(*chosen).parent_path()) + "/";
        return inventRecordsOf(frame.lines, *chosen);
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, std::nullopt};
    }
}

}  // namespace torineo
