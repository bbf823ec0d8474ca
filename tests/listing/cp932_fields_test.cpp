/*
 * Checks two ways of fitting text into cp932: the filter drops what the code page lacks, while the
 * address form percent-encodes its bytes, so é either vanishes or becomes %C3%A9, and a stray byte
 * FF becomes %FF.
 */
#include "listing/cp932_fields.h"

#include <gtest/gtest.h>

namespace torineo {
namespace {

struct FieldCase {
    std::string text;
    std::string filtered;
    std::string address;
};

TEST(Cp932Fields, DropOrPercentEncodeWhatCp932Lacks) {
    const std::vector<FieldCase> cases = {
        {"ポケモン ｶｰﾄﾞ ①～", "ポケモン ｶｰﾄﾞ ①～", "ポケモン ｶｰﾄﾞ ①～"},
        {"限定🎁版", "限定版", "限定%F0%9F%8E%81版"},
        {"café", "caf", "caf%C3%A9"},
        {"a\\b~c", "a\\b~c", "a\\b~c"},
        {"x\xFFy", "xy", "x%FFy"},  // a byte that starts no character
        {"", "", ""},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(cp932Filtered(c.text), c.filtered) << c.text;
        EXPECT_EQ(cp932SafeAddress(c.text), c.address) << c.text;
    }
}

}  // namespace
}  // namespace torineo
