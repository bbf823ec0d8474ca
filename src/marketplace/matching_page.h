#pragma once
// What the matching loop reads from a marketplace result page: whether the
// search found nothing, the result blocks and the address of the next page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/html.h"

namespace torineo {

inline constexpr std::string_view AMAZON_NONE1 = "検索に一致する商品はありませんでした";
inline constexpr std::string_view AMAZON_SPONSOR = "スポンサー";

struct ResultBlock {
    bool sponsored = false;
    bool hasImage = false;                // the block shows a result image
    std::optional<std::string> imageUrl;  // its src
    std::optional<std::string> link;      // href of the result link, relative to the marketplace host
    std::optional<std::string> title;
};

struct ResultPage {
    bool noResults = false;
    std::vector<ResultBlock> blocks;
    std::optional<std::string> nextLink;  // href of the next page, relative to the marketplace host
};

ResultPage readResultPage(const HtmlDocument& page);

}  // namespace torineo
