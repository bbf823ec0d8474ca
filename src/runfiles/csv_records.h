#pragma once
// Reading back the comma-separated files that the run writes with csvRow:
// the exact inverse of the writer, so that any text written (a title opening
// with "[" or a quote, a description with a line break) reads back unchanged.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t end = 0;      // byte offset just past the record and its line end
    bool terminated = false;  // the record ends with a line end
};

// Splits text into records: fields are cut at commas outside quotes, a quoted
// field loses its quotes and has its doubled quotes made single, a record ends
// at CR LF or LF outside quotes. A last record without a line end, such as one
// cut short while being appended, comes back with `terminated` false.
std::vector<CsvRecord> readCsvRecords(std::string_view text);

}  // namespace torineo
