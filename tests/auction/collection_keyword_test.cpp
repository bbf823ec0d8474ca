/*
 * Feeds titles and lists of excluded keywords to createAmazonKeyword and compares the keyword that
 * comes back, blanks included, one table row per case.
 */
#include "auction/collection_keyword.h"

#include <gtest/gtest.h>

#include "support/work_dir.h"

namespace torineo {
namespace {

TEST(CollectionKeywordTest, CutsTheExcludedKeywordsOutOfTheTitle) {
    struct Case {
        const char* name;
        std::vector<std::string> excluded;
        std::optional<std::string> title;
        std::optional<std::string> keyword;
    };
    // A missing or empty title gives no keyword at all, while a title that is cut down to nothing
    // gives an empty one. Blanks left behind by a cut are tidied too: taking 美品 out of its row
    // leaves blanks at both ends and two in the middle, and the result is still "カメラ レンズ".
    const std::vector<Case> cases = {
        {"no title", {"【新品】"}, std::nullopt, std::nullopt},
        {"empty title", {"【新品】"}, "", std::nullopt},
        {"both entries cut, blanks tidied",
         {"【新品】", "送料無料"},
         "【新品】ノートパソコン 送料無料",
         "ノートパソコン"},
        {"every occurrence", {"美品"}, "美品 カメラ 美品 レンズ 美品", "カメラ レンズ"},
        {"exact and case-sensitive", {"ABC", "ｶﾒﾗ"}, "abc ABCカメラ ｶﾒﾗ", "abc カメラ"},
        // The second entry only appears once the first is gone.
        {"entries in table order", {"X", "AB"}, "AXB 箱", "箱"},
        {"ideographic spaces and runs of blanks", {}, "\u3000 ノート\u3000\u3000PC  Core i5 ", "ノート PC Core i5"},
        {"nothing left", {"ジャンク"}, "ジャンク", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createAmazonKeyword(c.title, c.excluded), c.keyword) << c.name;
    }
}

}  // namespace
}  // namespace torineo
