#pragma once
// Reading one auction page: the plain fetch, and the choice of address for a
// search term or an auction ID with the site's not-found and access-limit pages.

#include <optional>
#include <string>
#include <string_view>

#include "auction/search_address.h"
#include "core/html.h"

namespace torineo {

// Texts by which the site says there is nothing to show.
inline constexpr std::string_view YAHOO_NONE1 = "該当する商品はありません";
inline constexpr std::string_view YAHOO_NONE2 = "Yahoo! JAPAN IDが無効です";
inline constexpr std::string_view YAHOO_NONE3 = "このオークションは終了しています";
inline constexpr std::string_view YAHOO_NONE4 = "条件に一致する商品は見つかりませんでした";
inline constexpr std::string_view YAHOO_NONE5 = "指定されたURLのページは存在しません";
inline constexpr std::string_view YAHOO_NONE6 = "指定されたページは存在しません";
// The access-limit page: the site refuses further pages for a while.
inline constexpr std::string_view YAHOO_NONE7 = "ご覧になろうとしているページは現在表示できません。";

// Result codes of the page operations.
inline constexpr int YAHOO_PAGE_READ = 0;
inline constexpr int YAHOO_NO_ITEM = 11;        // direct address: YAHOO_NONE1
inline constexpr int YAHOO_ID_INVALID = 12;     // direct address: YAHOO_NONE2
inline constexpr int YAHOO_AUCTION_ENDED = 13;  // YAHOO_NONE3
inline constexpr int YAHOO_NO_MATCH = 14;       // keyword search: YAHOO_NONE4
inline constexpr int YAHOO_NO_ADDRESS = 15;     // keyword search: YAHOO_NONE5
inline constexpr int YAHOO_NO_PAGE = 16;        // direct address: YAHOO_NONE6
inline constexpr int YAHOO_ACCESS_LIMIT = 17;
inline constexpr int YAHOO_ADDRESS_FAILED = 18;  // unexpected failure while choosing or checking
inline constexpr int YAHOO_FETCH_FAILED = 91;    // logged by the fetch

struct [[nodiscard]] YahooPageResult {
    int code = YAHOO_FETCH_FAILED;
    std::optional<HtmlDocument> page;  // present with code 0 only
};

// One GET, no retry, any HTTP status taken as a page; the body decoded with
// the encoding detected from its bytes. A failure is logged (code 91).
YahooPageResult getYahooHtml(const std::string& getUrl);

// The page for a search term (its direct address when it starts with "http",
// else the seller's list, else the keyword search, at page index `rowNo`), or
// with `getID` the item page of an auction ID, which needs no search address.
YahooPageResult getYahooUrlInfo(const std::string& getInfo, int rowNo, const YahooBaseUrls& baseUrls,
                                bool getID = false);

// The page's text with its line feeds removed, where the site's notices are looked for.
std::string noticeText(const HtmlDocument& page);

}  // namespace torineo
