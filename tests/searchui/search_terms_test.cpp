#include "searchui/search_terms.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

class SearchTermsTest : public ::testing::Test {
protected:
    test::TempWorkDir work;
};

TEST_F(SearchTermsTest, SearchGetInfoFindsOnlyExactlyEqualTerms) {
    struct Case {
        std::optional<std::string> text;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"出品者A", true},   {"keyword b", true}, {"出品者Ａ", false}, {"Keyword b", false},  {" 出品者A", false},
        {"出品者A ", false}, {"出品者", false},   {"", false},         {std::nullopt, false},
    };
    stcGetInfo = {"出品者A", "keyword b"};
    for (const Case& c : cases) {
        const auto [failed, exists] = searchGetInfo(c.text);
        EXPECT_FALSE(failed) << c.text.value_or("<absent>");
        EXPECT_EQ(exists, c.exists) << c.text.value_or("<absent>");
    }
    stcGetInfo.clear();
    EXPECT_FALSE(searchGetInfo("出品者A").exists);
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(SearchTermsTest, RemovingARowThatEitherListLacksThrowsAndChangesNothing) {
    addSearchTerm("A");
    addSearchTerm("B");
    stcExecInfo.pop_back();  // the lists out of step

    EXPECT_THROW(removeSearchTerm(1), std::exception);
    EXPECT_THROW(removeSearchTerm(2), std::exception);

    EXPECT_EQ(stcGetInfo, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(stcExecInfo.size(), 1u);
    removeSearchTerm(0);
    EXPECT_EQ(stcGetInfo, std::vector<std::string>{"B"});
    EXPECT_TRUE(stcExecInfo.empty());
}

}  // namespace
}  // namespace torineo
