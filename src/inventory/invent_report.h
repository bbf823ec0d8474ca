#pragma once
// The marketplace's listing report: a tab-separated text file with the
// column names in its first line, read into listing records.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/invent_record.h"

namespace torineo {

struct [[nodiscard]] DataframeResult {
    bool failed = false;
    std::string text;      // decoded; a leading byte-order mark dropped
    std::string digest{};  // of the bytes read (contentDigest)
};

// Decodes the whole file as Shift_JIS, else cp932, else UTF-8. A folder, a
// file over 256 MB, or one that none of them decodes is logged with code 10
// naming the path.
[[nodiscard]] DataframeResult getDataframe(const std::string& fileName);

// The report a list of listings was read from.
struct ReportSource {
    std::string path;
    std::string digest;  // of the bytes read (contentDigest)
    bool operator==(const ReportSource&) const = default;
};

struct [[nodiscard]] InventReportResult {
    bool failed = false;
    // The listings of the chosen report; an empty list when no file was
    // chosen; nothing after a failure, so the caller keeps what it had.
    std::optional<std::vector<inventURL_Ty>> records;
    std::optional<ReportSource> source{};  // the chosen report, once read
};

// Asks for the report starting in `inventToolFolder` and reads it. After a
// successful read the folder becomes the report's folder followed by "/".
[[nodiscard]] InventReportResult readInventReport(std::string& inventToolFolder);

// The listings of a decoded report (column names in its first line). A
// missing column is logged with code 10 naming `path`; other failures throw.
[[nodiscard]] InventReportResult inventRecordsOf(std::string_view text, const std::string& path);

}  // namespace torineo
