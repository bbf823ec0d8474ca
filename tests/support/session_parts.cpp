/*
 * Derives search addresses and item page settings from a Session's own fields.
 */
#include "support/session_parts.h"

#include <gtest/gtest.h>

namespace torineo::test {

YahooBaseUrls builtBaseUrls(const Session& session) {
    BaseUrlResult built = createBaseYahooUrl(session.stcOption, session.stcDefineIni);
    // Does not stop the test, so the addresses are returned even after a failed build.
    EXPECT_FALSE(built.failed);
    return built.urls;
}

ItemPageSettings itemPageSettings(Session& session) {
    return {session.stcOption, session.stcBlackList1, session.stcBlackList2, session.stcBlackList3,
            session.stcSellerInfo};
}

}  // namespace torineo::test
