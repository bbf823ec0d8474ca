#include "core/split.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {
namespace {

struct SplitCase {
    std::string line;
    char sep;
    std::vector<std::string> fields;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << testing::PrintToString(c.line); }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesFields) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Split(c.line, c.sep), c.fields) << "line: " << c.line;
}

TEST_P(SplitTest, ViewsAreTheSameFieldsCutFromTheLine) {
    const SplitCase& c = GetParam();
    const std::vector<std::string_view> views = SplitViews(c.line, c.sep);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.fields) << "line: " << c.line;
    const std::less_equal<const char*> notAfter;
    for (std::string_view view : views) {
        if (view.empty()) continue;
        EXPECT_TRUE(notAfter(c.line.data(), view.data()) &&
                    notAfter(view.data() + view.size(), c.line.data() + c.line.size()))
            << "line: " << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(PlainPieces, SplitTest,
                         testing::Values(SplitCase{"a,b", ',', {"a", "b"}}, SplitCase{"", ',', {""}},
                                         SplitCase{"a,", ',', {"a", ""}}, SplitCase{",a", ',', {"", "a"}},
                                         SplitCase{",,", ',', {"", "", ""}}, SplitCase{" a , b ", ',', {" a ", " b "}},
                                         SplitCase{"a,b\tc", '\t', {"a,b", "c"}},
                                         // A mark that does not open the piece is ordinary text.
                                         SplitCase{"a\"b,c]", ',', {"a\"b", "c]"}}));

INSTANTIATE_TEST_SUITE_P(
    MarkedRuns, SplitTest,
    testing::Values(SplitCase{"\"a,b\",c", ',', {"a,b", "c"}}, SplitCase{"[x,y],z", ',', {"x,y", "z"}},
                    SplitCase{"'x,y',z", ',', {"x,y", "z"}}, SplitCase{"a\t\"b\tc\"\td", '\t', {"a", "b\tc", "d"}},
                    SplitCase{"\"ab\",\"c,d,e\"", ',', {"ab", "c,d,e"}},
                    // Only the matching mark closes a run.
                    SplitCase{"\"a],b\",c", ',', {"a],b", "c"}}, SplitCase{"[a\",b],c", ',', {"a\",b", "c"}},
                    // An empty piece inside the run keeps its separators.
                    SplitCase{"\"a,,b\"", ',', {"a,,b"}},
                    // Doubled quotes stay doubled.
                    SplitCase{"\"say \"\"hi\"\"\",x", ',', {"say \"\"hi\"\"", "x"}},
                    SplitCase{"\"x,\"\"y\"\"\",z", ',', {"x,\"\"y\"\"", "z"}}));

INSTANTIATE_TEST_SUITE_P(OddRuns, SplitTest,
                         testing::Values(
                             // A lone mark begins and ends with the mark, so it is a run by itself.
                             SplitCase{"\"", ',', {""}}, SplitCase{"a,\",b", ',', {"a", "", "b"}},
                             SplitCase{"[", ',', {""}},
                             // Unclosed: the run takes every later piece and still loses its last character.
                             SplitCase{"\"abc", ',', {"ab"}}, SplitCase{"\"abc,d,e", ',', {"abc,d,"}},
                             SplitCase{"x,'ab,", ',', {"x", "ab"}}, SplitCase{"\"あいう", ',', {"あい"}},
                             SplitCase{"[a,\"b\",c", ',', {"a,\"b\","}}, SplitCase{"\"\"", ',', {""}},
                             SplitCase{"\"\",\"\"", ',', {"", ""}}));

}  // namespace
}  // namespace torineo
