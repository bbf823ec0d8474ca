/*
 * Turns a listing report file into listing records. The path the user picks is first checked for
 * being a folder or too large, then its bytes are digested and decoded, and the header line
 * decides at which position each of the four needed fields lies. Lines and fields are views into
 * the decoded text, which must outlive the parsing. Refused, unreadable and undecodable files and
 * missing columns are logged here and come back as a failed result, while a listing line with too
 * few fields throws out of inventRecordsOf and is caught in readInventReport.
 */
#include "inventory/invent_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

#include "core/checksum.h"
#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_codec.h"
#include "core/text_file.h"
#include "core/unicode_digits.h"
#include "windows/file_dialog.h"

namespace torineo {

namespace {

constexpr std::string_view REPORT_TITLE = "出品レポート";
constexpr std::string_view SKU_COLUMN = "出品者SKU";
constexpr std::array<std::string_view, 2> ASIN_COLUMNS = {"ASIN", "商品ID"};
constexpr std::string_view PRICE_COLUMN = "価格";
constexpr std::string_view QUANTITY_COLUMN = "数量";
constexpr int REPORT_FORMAT_CODE = 10;
// Far beyond the largest listing report the marketplace gives (about 30 bytes a listing).
constexpr std::uintmax_t MAX_REPORT_BYTES = std::uintmax_t{256} << 20;

std::string reportMessage(const std::string& path) { return std::string(REPORT_TITLE) + "ファイル(" + path + ")"; }

// Gives at least one field, an empty one for an empty line, and keeps empty fields so that
// positions stay true: "a", tab, tab, "b" gives three fields.
std::vector<std::string_view> splitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The lines of the report in order, ended by CR LF, a lone LF or a lone CR
// (as older tools still save), without their line ends.
class ReportLines {
public:
    explicit ReportLines(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next() {
        // The position may stand one past the end after a last line without a line end, hence the
        // comparison with >=. A line end at the very end of the text starts no further line.
        if (at_ >= text_.size()) return std::nullopt;
        const std::string_view rest = text_.substr(at_);
        // Two plain searches: a line ends at its LF or at a CR before it.
        std::size_t end = std::min(rest.find('\n'), rest.size());
        end = std::min(rest.substr(0, end).find('\r'), end);
        // Steps over two bytes for CR LF, else over one. For "a\r\nb" the LF is found at 2 and the
        // CR at 1, so the line is "a" and the next one starts at 3.
        at_ += end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        return rest.substr(0, end);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Digits only (of any script, as the report's own tools may write them)
// give an integer; anything else, or a number too large to hold, stays text.
ReportValue reportValue(std::string_view text) {
    if (text.empty()) return std::string();
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // An overflow still moves the end past all the digits, so twenty nines arrive here with an
    // error and stay text. The minus sign is excluded because from_chars accepts it: "-5" goes on
    // to the loop below and stays text there.
    if (end == text.data() + text.size() && text.front() != '-') {
        return error == std::errc{} ? ReportValue(number) : ReportValue(std::string(text));
    }
    for (const CodePoint& c : codePoints(text)) {
        if (decimalDigitValue(c.value) < 0) return std::string(text);
    }
    // Reached only when every character is a decimal digit but not all are ASCII, such as
    // full-width digits.
    if (const std::optional<long long> fitting = fittingInteger(text)) return *fitting;
    return std::string(text);
}

struct Columns {
    std::optional<std::size_t> sku;
    std::optional<std::size_t> asin;
    std::optional<std::size_t> price;
    std::optional<std::size_t> quantity;
};

// The four fields of a listing line, seen where they lie in the report text.
struct ListingFields {
    std::string_view sku;
    std::string_view asin;
    std::string_view price;
    std::string_view quantity;
};

// Throws when the line has fewer fields than the columns ask for.
ListingFields listingFieldsOf(std::string_view line, const Columns& columns) {
    // All four columns must be set, which inventRecordsOf checks before the first listing. Fields
    // beyond the last needed one are not looked at, so a line may end early there.
    const std::size_t last = std::max({*columns.sku, *columns.asin, *columns.price, *columns.quantity});
    ListingFields fields;
    std::size_t start = 0;
    for (std::size_t position = 0; position <= last; ++position) {
        // After the last field the start lies one past the line's size, while an empty field
        // behind a final tab starts exactly at the size and is accepted. With the last column at
        // 2, "A", tab, "B" (size 3) sets the start to 4 after two fields and throws.
        if (start > line.size()) raiseFailure("a listing has fewer fields than the report has columns");
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        const std::string_view field = line.substr(start, tab - start);
        if (position == *columns.sku) fields.sku = field;
        if (position == *columns.asin) fields.asin = field;
        if (position == *columns.price) fields.price = field;
        if (position == *columns.quantity) fields.quantity = field;
        start = tab + 1;
    }
    return fields;
}

// Names must match exactly, byte for byte, so a byte-order mark left before the first name would
// hide that column. A column that is not found stays unset, and both names in ASIN_COLUMNS fill
// the same position.
Columns columnsOf(std::string_view header) {
    Columns columns;
    const std::vector<std::string_view> names = splitAtTabs(header);
    // Left to right: a later column of the same name wins.
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::string_view name = names[position];
        if (name == SKU_COLUMN) columns.sku = position;
        if (name == ASIN_COLUMNS[0] || name == ASIN_COLUMNS[1]) columns.asin = position;
        if (name == PRICE_COLUMN) columns.price = position;
        if (name == QUANTITY_COLUMN) columns.quantity = position;
    }
    return columns;
}

// Blanks, tabs and ideographic spaces only.
bool isBlank(std::string_view line) {
    // Three bytes in UTF-8, compared and removed as a whole, since other characters begin with the
    // same first byte.
    constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";
    while (!line.empty()) {
        if (line.starts_with(IDEOGRAPHIC_SPACE)) {
            line.remove_prefix(IDEOGRAPHIC_SPACE.size());
        } else if (line.front() == ' ' || line.front() == '\t') {
            line.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

// Why the chosen path is no report we read: a folder, or a file larger than
// any listing report (reading it whole would only exhaust the memory).
std::optional<std::string> refusalOf(const std::filesystem::path& path, const std::string& fileName) {
    if (std::filesystem::is_directory(path)) return fileName + " is a folder, not a listing report";
    std::error_code error;
    // The overload with an error code does not throw. A size that cannot be had refuses nothing,
    // and the file goes on to be read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MAX_REPORT_BYTES) {
        return fileName + " holds " + std::to_string(size) + " bytes, more than the " +
               std::to_string(MAX_REPORT_BYTES >> 20) + " MB a listing report can hold";
    }
    return std::nullopt;
}

}  // namespace

DataframeResult getDataframe(const std::string& fileName) {
    try {
        if (const std::optional<std::string> refusal = refusalOf(toPath(fileName), fileName)) {
            outputErrorLog(REPORT_FORMAT_CODE, reportMessage(fileName), std::vector<std::string>{*refusal});
            return {true, {}};
        }
        std::optional<std::string> text;
        std::string digest;
        {
            const std::string bytes = readWholeFile(toPath(fileName));
            // Taken from the raw bytes before decoding, so the digest does not depend on which
            // encoding fits.
            digest = contentDigest(bytes);
            text = decodeShiftJis(bytes);
            if (!text) text = decodeCp932(bytes);
            // The order decides for bytes that several encodings accept: UTF-8 is tried only when
            // both others have refused them. The block ends here so that the raw bytes are freed
            // before the text is handed on.
            if (!text) text = decodeUtf8(bytes);
        }
        if (!text) {
            outputErrorLog(REPORT_FORMAT_CODE, reportMessage(fileName), std::nullopt);
            return {true, {}};
        }
        return {false, withoutByteOrderMark(std::move(*text)), digest};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}};
    }
}

InventReportResult inventRecordsOf(std::string_view text, const std::string& path) {
    ReportLines lines(text);
    // An empty text counts as an empty header line, so it fails below for its missing columns
    // instead of giving an empty list.
    const Columns columns = columnsOf(lines.next().value_or(std::string_view()));
    if (!columns.sku || !columns.asin || !columns.price || !columns.quantity) {
        // Thrown and caught on the spot because logCaughtFailure is handed no exception and is
        // called from within a handler.
        try {
            raiseFailure("the listing report lacks a column");
        } catch (...) {
            logCaughtFailure(REPORT_FORMAT_CODE, reportMessage(path));
        }
        return {true, std::nullopt};
    }
    std::size_t count = 0;
    // Counts on a copy, which holds only a view and a position, so `lines` stays at the first
    // listing. Blank lines are counted too, which makes this an upper bound for the records.
    for (ReportLines counting = lines; counting.next();) ++count;
    std::vector<inventURL_Ty> records;
    records.reserve(count);
    while (const std::optional<std::string_view> line = lines.next()) {
        // Must come before the fields are cut, because an empty line at the end of a report would
        // otherwise throw for too few fields. A line of tabs alone is skipped as well, even with
        // enough empty fields.
        if (isBlank(*line)) continue;
        const ListingFields fields = listingFieldsOf(*line, columns);
        records.push_back({std::nullopt, fields.sku, fields.asin, reportValue(fields.price),
                           reportValue(fields.quantity), std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    }
    return {false, std::move(records)};
}

InventReportResult readInventReport(std::string& inventToolFolder) {
    const std::optional<std::string> chosen = getFileName(std::string(REPORT_TITLE), inventToolFolder, "*");
    // Closing the dialog without a choice is no failure: the empty list has no source, and
    // InventRun::loadReport replaces its listings with it.
    if (!chosen) return {false, std::vector<inventURL_Ty>{}};
    const DataframeResult frame = getDataframe(*chosen);
    if (frame.failed) return {true, std::nullopt};
    try {
        inventToolFolder = fromPath(toPath(*chosen).parent_path()) + "/";
        InventReportResult report = inventRecordsOf(frame.text, *chosen);
        // Set only beside records that were read, so the path and digest describe exactly those
        // listings.
        if (!report.failed) report.source = ReportSource{*chosen, frame.digest};
        return report;
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, std::nullopt};
    }
}

}  // namespace torineo
