/*
 * Words the tool-switch question and passes on the answer; a kind other than SEARCH_TOOL_KIND,
 * even 0, reads "在庫管理".
 */
#include "core/tool_switch.h"

#include <string>

#include "core/constants.h"
#include "core/popups.h"

namespace torineo {

bool popupChangeTool(int toolKind) {
    const std::string toolName = toolKind == SEARCH_TOOL_KIND ? "検索" : "在庫管理";
    return popupYesNo(toolName + "ツールに切り替えようとしています。\n切り替えてもよろしいですか?", "ツール切替");
}

}  // namespace torineo
