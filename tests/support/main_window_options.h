#pragma once
// Common options under which the search tool's main window opens and its
// checks pass, for tests about something else than the options.

namespace torineo::test {

void setOptionsTheMainWindowAccepts();

}  // namespace torineo::test
