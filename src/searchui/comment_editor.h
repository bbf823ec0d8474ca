#pragma once
// The comment editor: the listing comment of each item condition.

#include "settings/session.h"

namespace torineo {

// Edits a working copy of the six comments of the options. "保存終了" hands
// them to setCommonOption and, when they pass, writes the options file; a
// refusal is logged there and the comments stay as they were. Closing by the
// frame discards the copy. Unexpected failures are logged and close the window.
void editCommentFram(Session& session);

}  // namespace torineo
