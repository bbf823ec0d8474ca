/*
 * Pins down two checks on optional text: checkUndefined, true for absent or empty text, and isNum,
 * which gives 1 for an integer, 2 for a real and 0 for anything else. Hand-picked cases run
 * through one parameterised test, and a tab-separated fixture then puts further texts through
 * isNum. The fixture holds each text as hex, which keeps tabs and line ends in a text from
 * splitting its line.
 */
#include "core/value_tests.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace torineo {
namespace {

TEST(CheckUndefined, OnlyAbsentOrEmptyIsUndefined) {
    EXPECT_TRUE(checkUndefined(std::nullopt));
    EXPECT_TRUE(checkUndefined(std::string()));
    // Blank text is still a value, whether the blank is ASCII or the ideographic space U+3000.
    EXPECT_FALSE(checkUndefined(std::string(" ")));
    EXPECT_FALSE(checkUndefined(std::string("\u3000")));
    EXPECT_FALSE(checkUndefined(std::string("0")));
}

struct NumberCase {
    // nullopt is an absent text, kept apart from an empty one; both must classify as 0.
    std::optional<std::string> text;
    int kind;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text rather
// than by the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class IsNumTest : public testing::TestWithParam<NumberCase> {};

TEST_P(IsNumTest, Classifies) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(isNum(c.text), c.kind) << "text: " << c.text.value_or("(absent)");
}

// A sign, blanks around the number, digits of other scripts and single underscores between digits
// all leave an integer an integer.
INSTANTIATE_TEST_SUITE_P(Integers, IsNumTest,
                         testing::Values(NumberCase{"12", 1}, NumberCase{" +12 ", 1}, NumberCase{"-0", 1},
                                         NumberCase{"００７", 1}, NumberCase{"１０", 1},
                                         NumberCase{"\u3000１２\u3000", 1}, NumberCase{"1_000", 1},
                                         NumberCase{"١_٢", 1}, NumberCase{"\t42\r\n", 1},
                                         // Longer than any machine integer still reads as one.
                                         NumberCase{std::string(5000, '9'), 1}));

// A point or an exponent makes a real even of a whole value, so "12.0" and "1e3" give 2. "1e999"
// is beyond a double and still counts.
INSTANTIATE_TEST_SUITE_P(Reals, IsNumTest,
                         testing::Values(NumberCase{"12.0", 2}, NumberCase{"10.", 2}, NumberCase{".5", 2},
                                         NumberCase{"1e3", 2}, NumberCase{"-1.5E-3", 2}, NumberCase{"1e999", 2},
                                         NumberCase{"1_0.0_1e1_0", 2}, NumberCase{"１.５", 2}, NumberCase{"nan", 2},
                                         NumberCase{"-NaN", 2}, NumberCase{"+inf", 2}, NumberCase{" Infinity ", 2}));

// An underscore needs a digit on both sides, so "1_.5" fails. Full-width digits pass but a
// full-width point does not: "１.５" is a real, "１．５" is nothing. The length 2 given with "1\0"
// keeps the NUL in the string, which would otherwise be the integer "1".
INSTANTIATE_TEST_SUITE_P(NotNumbers, IsNumTest,
                         testing::Values(NumberCase{std::nullopt, 0}, NumberCase{"", 0}, NumberCase{" ", 0},
                                         NumberCase{"1,000", 0}, NumberCase{"12円", 0}, NumberCase{"1__0", 0},
                                         NumberCase{"_1", 0}, NumberCase{"1_", 0}, NumberCase{"+_1", 0},
                                         NumberCase{"1_.5", 0}, NumberCase{"+-1", 0}, NumberCase{"1 2", 0},
                                         NumberCase{"0x10", 0}, NumberCase{"1e", 0}, NumberCase{".", 0},
                                         NumberCase{"infin", 0}, NumberCase{"+-inf", 0}, NumberCase{"五", 0},
                                         NumberCase{"１．５", 0}, NumberCase{"\u200b1", 0},
                                         // Whitespace to str.isspace(), yet not stripped from numbers.
                                         NumberCase{std::string("\x1c") + "1", 0}, NumberCase{std::string("1\0", 2), 0},
                                         // Not UTF-8: a lone byte, an overlong "1", an encoded surrogate.
                                         NumberCase{std::string("\xff") + "1", 0}, NumberCase{"\xc0\xb1", 0},
                                         NumberCase{"1\xed\xa0\x80", 0}));

std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Takes two digits at a time, so "3132" becomes "12". Testing i + 1 against the size also
    // handles empty input, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Each line: expected kind, the text's UTF-8 bytes in hex, the text as shown by
// the reference that produced the expectation.
TEST(IsNum, AgreesWithReferenceOnGeneratedTexts) {
    std::ifstream cases(TORINEO_FIXTURES "/numbers/is_num_cases.tsv");
    // Without this check an unopened file would give no lines and the test would pass having
    // compared nothing.
    ASSERT_TRUE(cases) << "missing fixture";
    std::string line;
    while (std::getline(cases, line)) {
        if (line.starts_with('#')) continue;
        std::istringstream fields(line);
        std::string expected, hex;
        // Only the first two fields are read; the third appears just in failure messages. An empty
        // hex field closed by a tab still reads, as the empty text.
        ASSERT_TRUE(std::getline(fields, expected, '\t') && std::getline(fields, hex, '\t')) << line;
        EXPECT_EQ(isNum(fromHex(hex)), std::stoi(expected)) << line;
    }
}

}  // namespace
}  // namespace torineo
