#pragma once

namespace torineo {

// Asks whether to switch to the tool of kind `toolKind`; true only for "Yes".
bool popupChangeTool(int toolKind);

}  // namespace torineo
