#pragma once
// Numbered popups and confirmations.

#include <optional>
#include <string>

namespace torineo {

// The text of a numbered popup; nothing for a kind outside the table.
std::optional<std::string> popupText(int msgKind, const std::string& errorMessage = {});

// Shows numbered popup `msgKind` (kinds 7 and 90 take the caller's text).
void outputPopup(int msgKind, const std::string& errorMessage = {});

bool popupYesNo(const std::string& outputMessage, const std::string& outputTitle);

// Asks before deleting an existing file; true when it was deleted. A file that
// cannot be deleted throws to the caller.
bool popupDeleteFile(const std::string& delFileName);

}  // namespace torineo
