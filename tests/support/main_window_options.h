#pragma once
// Common options under which the search tool's main window opens and its
// checks pass, for tests about something else than the options.

#include "records/option_record.h"

namespace torineo::test {

void setOptionsTheMainWindowAccepts(option_Ty& options);

}  // namespace torineo::test
