/*
 * Compares the fixed header lines of the listing template, the price rule file and the search
 * result file with fixtures, column by column. Fixture rows give the expected columns, tabFields
 * splits the constants under test, and the two are paired by position. The splitters differ at the
 * end of a line: only tabFields keeps a trailing empty field, and the column counts depend on
 * that.
 */
#include "listing/listing_headers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/text_codec.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

// The lines of a fixture, without "#" comment lines, split at tabs.
std::vector<std::vector<std::string>> fixtureRows(const std::string& name) {
    std::ifstream in(test::fixturePath("listing/" + name));
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // getline yields nothing after a final tab, so a fixture row cannot end in an empty field.
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Gives one field more than there are tabs, empty ones included; an empty line gives one empty
// field.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
        fields.push_back(line.substr(start, tab - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

TEST(ListingHeaders, TemplateLabelsAndKeysMatchTheFieldTable) {
    const auto table = fixtureRows("new_listing_fields.tsv");
    ASSERT_EQ(table.size(), NEW_LISTING_COLUMNS);
    const auto labels = tabFields(AMAZON_TITLE12);
    const auto keys = tabFields(AMAZON_TITLE13);
    // The sizes are asserted first, since the loop indexes all three lists up to
    // NEW_LISTING_COLUMNS.
    ASSERT_EQ(labels.size(), NEW_LISTING_COLUMNS);
    ASSERT_EQ(keys.size(), NEW_LISTING_COLUMNS);
    for (std::size_t i = 0; i < NEW_LISTING_COLUMNS; ++i) {
        ASSERT_EQ(table[i].size(), 3u);
        EXPECT_EQ(table[i][0], std::to_string(i + 1));
        EXPECT_EQ(keys[i], table[i][1]) << "column " << i + 1;
        EXPECT_EQ(labels[i], table[i][2]) << "column " << i + 1;
    }
}

TEST(ListingHeaders, TemplateFirstLineHoldsIdentityAndSectionsOnly) {
    std::map<std::size_t, std::string> expected;
    // The fixture numbers columns from 1 and names just the filled ones; a column it does not name
    // must be empty in the line.
    for (const auto& row : fixtureRows("new_listing_title11.tsv")) expected[std::stoul(row.at(0))] = row.at(1);
    const auto fields = tabFields(AMAZON_TITLE11);
    ASSERT_EQ(fields.size(), NEW_LISTING_COLUMNS);
    for (std::size_t i = 0; i < NEW_LISTING_COLUMNS; ++i) {
        const auto found = expected.find(i + 1);
        EXPECT_EQ(fields[i], found == expected.end() ? "" : found->second) << "column " << i + 1;
    }
}

TEST(ListingHeaders, PriceRuleLinesMatchTheFormat) {
    const auto rows = fixtureRows("price_rule_headers.tsv");
    ASSERT_EQ(rows.size(), 3u);
    const std::string* lines[] = {&AMAZON_TITLE21, &AMAZON_TITLE22, &AMAZON_TITLE23};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first cell of a fixture row is left out, because it is no part of the header line.
        const std::vector<std::string> expected(rows[i].begin() + 1, rows[i].end());
        EXPECT_EQ(tabFields(*lines[i]), expected) << "line " << i + 1;
    }
    EXPECT_EQ(tabFields(AMAZON_TITLE23).size(), PRICE_RULE_COLUMNS);
}

TEST(ListingHeaders, SearchResultHeaderRow) {
    std::ifstream in(test::fixturePath("listing/search_result_headers.txt"));
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    const auto& headers = searchResultHeaders();
    EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.end()), expected);
}

TEST(ListingHeaders, TemplateLinesFitTheCp932File) {
    for (const std::string* line : {&AMAZON_TITLE11, &AMAZON_TITLE12, &AMAZON_TITLE13}) {
        // A character outside cp932 would leave encodeCp932 without a value.
        EXPECT_TRUE(encodeCp932(*line).has_value());
    }
}

}  // namespace
}  // namespace torineo
