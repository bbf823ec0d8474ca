#pragma once
// The parts of a test's session that a stage is handed, built as the search
// run builds them.

#include "auction/item_page.h"
#include "auction/search_address.h"
#include "settings/session.h"

namespace torineo::test {

// The search addresses "抽出" builds from the session's options and
// definition record; a failure to build them fails the test.
YahooBaseUrls builtBaseUrls(const Session& session);

// What the item page reads of the session.
ItemPageSettings itemPageSettings(Session& session);

}  // namespace torineo::test
