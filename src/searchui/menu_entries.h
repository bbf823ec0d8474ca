#pragma once
// The entries of the main window's menus "編集" and "表示": each opens its
// editor or viewer and returns when that window has closed.

#include "settings/session.h"
#include "windows/search_main_window.h"

namespace torineo {

struct [[nodiscard]] MenuEntryResult {
    bool failed = false;  // the table editor or a viewer failed: the main window ends
};

// True for the commands of the two menus.
bool isMenuEntry(SearchMainCommand command);

// Runs the editor or viewer of a menu entry on the process's options and tables.
MenuEntryResult runMenuEntry(SearchMainCommand command, Session& session);

}  // namespace torineo
