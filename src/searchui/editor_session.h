#pragma once
// What the settings editors share around their windows.

#include <cstddef>
#include <optional>
#include <string>

#include "records/option_record.h"
#include "settings/common_option.h"
#include "settings/session.h"
#include "windows/editor_window.h"

namespace torineo {

// Closes the window if there is one; a failure to close is logged, never thrown.
void closeEditor(EditorWindow* window);

// A cell of the price table or the deficit stopper as its field shows it:
// numbers in the form they are written, texts as typed.
std::string cellText(const OptionValue& cell);

// Stores an editor's values through the option rules and, when they pass,
// writes the options file; gives true, and the editor closes. A refused value
// (logged by the rules) is shown in one popup of kind 90 and gives false: the
// window stays open with what the user typed.
bool saveCommonOptions(const CommonOptionInput& input, Session& session);

// The first selected row, when one is selected and lies inside the grid.
std::optional<std::size_t> firstSelectedRow(const EditorEvent& event, std::size_t rowCount);

}  // namespace torineo
