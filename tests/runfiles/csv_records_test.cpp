/*
 * Feeds CSV text to readCsvRecords and compares the fields of each record, then the terminated
 * flag and the end offset of the last one. A table of fixed texts covers quoting and cut-off
 * input, and a round trip reads back the output of csvRow.
 */
#include "runfiles/csv_records.h"

#include <gtest/gtest.h>

#include "core/csv_writer.h"

namespace torineo {
namespace {

using Fields = std::vector<std::string>;

struct RecordsCase {
    const char* name;
    std::string text;
    std::vector<Fields> records;
    bool lastTerminated;
};

class CsvRecords : public ::testing::TestWithParam<RecordsCase> {};

TEST_P(CsvRecords, SplitAsTheWriterJoined) {
    const std::vector<CsvRecord> records = readCsvRecords(GetParam().text);
    std::vector<Fields> fields;
    for (const CsvRecord& record : records) fields.push_back(record.fields);
    EXPECT_EQ(fields, GetParam().records);
    // back() on an empty vector is undefined, so the test stops here when nothing was read.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().terminated, GetParam().lastTerminated);
    EXPECT_EQ(records.back().end, GetParam().text.size());
}

// CutShort ends inside an open quote: the field c is still given, but its record has terminated
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRecords,
    ::testing::Values(
        RecordsCase{"Plain", "a,,b\r\nc\n", {{"a", "", "b"}, {"c"}}, true},
        RecordsCase{"Quoted", "\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\"\r\n", {{"a,b", "say \"hi\"", "x\r\ny"}}, true},
        RecordsCase{"BracketsAndApostrophesAreText", "[a,b],'c,d'\r\n", {{"[a", "b]", "'c", "d'"}}, true},
        RecordsCase{"EmptyLine", "a\r\n\r\n", {{"a"}, {""}}, true},
        RecordsCase{"CutShort", "a\r\nb,\"c", {{"a"}, {"b", "c"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvRecordsRoundTrip, AnyFieldsReadBackFromTheWriter) {
    const Fields fields{"", "[新品", "\"", "a,b", "line\r\nbreak", "'x", "末尾\""};
    std::vector<std::optional<std::string>> written(fields.begin(), fields.end());
    // With two rows joined, a field that spilled past its record would spoil the second.
    const std::vector<CsvRecord> records = readCsvRecords(csvRow(written) + csvRow(written));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[1].fields, fields);
}

}  // namespace
}  // namespace torineo
