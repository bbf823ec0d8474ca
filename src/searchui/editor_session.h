#pragma once
// What the settings editors share around their windows.

#include <cstddef>
#include <optional>
#include <string>

#include "core/editor_window.h"
#include "core/option_record.h"

namespace torineo {

// Closes the window if there is one; a failure to close is logged, never thrown.
void closeEditor(EditorWindow* window);

// A cell of the price table or the deficit stopper as its field shows it:
// numbers in the form they are written, texts as typed.
std::string cellText(const OptionValue& cell);

// The first selected row, when one is selected and lies inside the grid.
std::optional<std::size_t> firstSelectedRow(const EditorEvent& event, std::size_t rowCount);

}  // namespace torineo
