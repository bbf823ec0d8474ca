/*
 * Fills only the three menu lists, copying string views into strings the record owns; folders and
 * condition flags come from the member initialisers of define_Ty.
 */
#include "records/define_record.h"

#include "core/constants.h"

namespace torineo {

namespace {
template <std::size_t N>
std::vector<std::string> toList(const std::array<std::string_view, N>& menu) {
    return {menu.begin(), menu.end()};
}
}  // namespace

define_Ty defaultDefineRecord() {
    define_Ty record;
    record.yahooExtractOrder = toList(YAHOO_EXTRACT_ORDER_DEFINE);
    record.yahooBidFilter = toList(YAHOO_BID_FILTER_DEFINE);
    record.yahooPromptFilter = toList(YAHOO_PROMPT_FILTER_DEFINE);
    return record;
}

}  // namespace torineo
