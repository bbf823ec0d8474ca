/*
 * Cuts each excluded text out of what the earlier ones left of the title, then has linkKeyword
 * turn the remainder into the marketplace keyword.
 */
#include "auction/collection_keyword.h"

#include "auction/page_text.h"
#include "auction/search_address.h"

namespace torineo {

std::optional<std::string> createAmazonKeyword(const std::optional<std::string>& yahooName,
                                               const ListTable& desKeyword) {
    if (!yahooName || yahooName->empty()) return std::nullopt;
    std::string keyword = *yahooName;
    for (const std::string& excluded : desKeyword) keyword = replaceAll(keyword, excluded, "");
    return linkKeyword(keyword, false);
}

}  // namespace torineo
