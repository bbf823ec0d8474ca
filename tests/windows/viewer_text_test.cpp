/*
 * Checks how ViewerText splits a string into lines, with one test body run over pairs of a text
 * and the lines expected from it. The first group of cases covers the kinds of line break, the
 * second what is dropped or kept at either end of the text.
 */
#include "windows/viewer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torineo {
namespace {

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LinesCase.
// PrintToString escapes CR and LF, which keeps them readable in a failure message.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class ViewerTextLines : public testing::TestWithParam<LinesCase> {};

TEST_P(ViewerTextLines, CutsTheTextAtEveryLineBreak) {
    const LinesCase& c = GetParam();
    const ViewerText text(c.text);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.size(); ++i) lines.emplace_back(text.line(i));
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Breaks, ViewerTextLines,
                         testing::Values(LinesCase{"a\r\nb\r\n", {"a", "b"}}, LinesCase{"a\nb", {"a", "b"}},
                                         LinesCase{"a\rb\r", {"a", "b"}},
                                         // CR LF is one break; LF CR is two.
                                         LinesCase{"a\r\n\nb\n\rc", {"a", "", "b", "", "c"}},
                                         LinesCase{"a\r\r\nb", {"a", "", "b"}},
                                         LinesCase{"a,b\r\n\r\nc,d\r\n", {"a,b", "", "c,d"}}));

// Empty lines at the end are dropped however many there are: four breaks after "a" still give one
// line, while a lone space counts as text.
INSTANTIATE_TEST_SUITE_P(
    Ends, ViewerTextLines,
    testing::Values(LinesCase{"", {}}, LinesCase{"\r\n\r\n", {}}, LinesCase{"a\r\n\r\n\n\r", {"a"}},
                    LinesCase{" \r\n", {" "}},
                    // The byte-order mark the result files start with is no text of the first line.
                    LinesCase{"\xEF\xBB\xBF", {}},
                    LinesCase{"\xEF\xBB\xBF\xE8\xA6\x8B,b\r\nc", {"\xE8\xA6\x8B,b", "c"}},
                    LinesCase{"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}}));

}  // namespace
}  // namespace torineo
