/*
 * Builds CSV rows field by field.
 */
#include "core/csv_writer.h"

namespace torineo {

std::string csvField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Commas depend on position, not content, so columns stay aligned: "a", absent, "b,c" gives
// a,,"b,c".
std::string csvRow(const std::vector<std::optional<std::string>>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        if (fields[i]) row += csvField(*fields[i]);
    }
    row += "\r\n";
    return row;
}

}  // namespace torineo
