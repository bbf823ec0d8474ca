/*
 * Checks the lookup and removal of search terms without a window. The terms and their execution
 * records are two parallel lists, so a row number has to mean the same term in both, and removal
 * has to refuse a row that one of them lacks.
 */
#include "searchui/search_terms.h"

#include <gtest/gtest.h>

#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

class SearchTermsTest : public ::testing::Test {
protected:
    test::TempWorkDir work;
    Session session;
    SearchRunLists run;
};

TEST_F(SearchTermsTest, SearchGetInfoFindsOnlyExactlyEqualTerms) {
    struct Case {
        std::optional<std::string> text;
        bool exists;
    };
    // Nothing is normalised in the lookup: width, case and blanks at either end all make a
    // different term, and an absent text is simply not found rather than a failure.
    const std::vector<Case> cases = {
        {"出品者A", true},   {"keyword b", true}, {"出品者Ａ", false}, {"Keyword b", false},  {" 出品者A", false},
        {"出品者A ", false}, {"出品者", false},   {"", false},         {std::nullopt, false},
    };
    run.stcGetInfo = {"出品者A", "keyword b"};
    for (const Case& c : cases) {
        const auto [failed, exists] = searchGetInfo(run.stcGetInfo, c.text);
        EXPECT_FALSE(failed) << c.text.value_or("<absent>");
        EXPECT_EQ(exists, c.exists) << c.text.value_or("<absent>");
    }
    run.stcGetInfo.clear();
    EXPECT_FALSE(searchGetInfo(run.stcGetInfo, "出品者A").exists);
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(SearchTermsTest, RemovingARowThatEitherListLacksThrowsAndChangesNothing) {
    addSearchTerm(run, "A", session.stcOption);
    addSearchTerm(run, "B", session.stcOption);
    run.stcExecInfo.pop_back();  // the lists out of step

    // Row 1 still has its term "B" but no record, and row 2 is in neither list. Both must throw
    // before anything is erased, or the lists would drift further apart.
    EXPECT_THROW(removeSearchTerm(run, 1), std::exception);
    EXPECT_THROW(removeSearchTerm(run, 2), std::exception);

    EXPECT_EQ(run.stcGetInfo, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(run.stcExecInfo.size(), 1u);
    // Row 0 is in both lists, so it can still be removed although the lists differ in length.
    removeSearchTerm(run, 0);
    EXPECT_EQ(run.stcGetInfo, std::vector<std::string>{"B"});
    EXPECT_TRUE(run.stcExecInfo.empty());
}

}  // namespace
}  // namespace torineo
