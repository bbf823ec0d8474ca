/*
 * Splits CSV text in a single pass over its bytes, where `quoted` decides whether a comma or line
 * end separates or is plain text. For example, a,"b""c" followed by CR LF gives the fields a and
 * b"c, with `end` at 10.
 */
#include "runfiles/csv_records.h"

namespace torineo {

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;
    bool started = false;  // the record being read has at least one character
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        started = true;
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // field.
            field.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            record.fields.push_back(std::move(field));
            field.clear();
            record.end = i + 1;
            record.terminated = true;
            records.push_back(std::move(record));
            record = CsvRecord{};
            started = false;
        } else {
            field += c;
        }
    }
    // Text that stops right after a line end adds no empty record here; an unclosed quote still
    // yields its partial field.
    if (started || quoted) {
        record.fields.push_back(std::move(field));
        record.end = text.size();
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace torineo
