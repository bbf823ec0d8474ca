/*
 * Helpers the settings editors call around their event loops: closing the window, turning a cell
 * into text, saving common options and reading the selection.
 */
#include "searchui/editor_session.h"

#include <string_view>
#include <tuple>
#include <vector>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/number_text.h"
#include "searchui/editor_checks.h"

namespace torineo {

// Editors call this after their own catch block, where an exception from close() would escape
// them; hence the second catch here.
void closeEditor(EditorWindow* window) {
    try {
        if (window != nullptr) window->close();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
    }
}

std::string cellText(const OptionValue& cell) {
    if (const auto* integer = std::get_if<long long>(&cell)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&cell)) return realText(*real);
    return std::get<std::string>(cell);
}

// False means that refusals were shown and the window should stay. A failure without refusals
// gives true but skips the file, so true alone does not prove that anything was written.
bool saveCommonOptions(const CommonOptionInput& input, Session& session) {
    const CommonOptionResult stored = setCommonOption(input, session.stcOption);
    if (stored.failed && !stored.refusals.empty()) {
        // The views point into `stored`, which outlives the popup call.
        showEditorMessages(std::vector<std::string_view>(stored.refusals.begin(), stored.refusals.end()));
        return false;
    }
    // An unexpected failure of the rules or a failed write is logged there;
    // the window closes either way.
    if (!stored.failed) std::ignore = writeCommonOption(session.stcOption, session.stcYahooStopNo);
    return true;
}

std::optional<std::size_t> firstSelectedRow(const EditorEvent& event, std::size_t rowCount) {
    // Looks at the front entry alone: with 6 rows, a selection of {5, 2} gives 5 and {6} gives
    // nothing.
    if (event.selectedRows.empty() || event.selectedRows.front() >= rowCount) return std::nullopt;
    return event.selectedRows.front();
}

}  // namespace torineo
