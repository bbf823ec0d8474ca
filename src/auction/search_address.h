#pragma once
// The auction site's search addresses: the templates, the run's fixed parts
// (condition set, sort order, page size) and the joining of a search term.

#include <optional>
#include <string>
#include <string_view>

#include "records/define_record.h"
#include "records/option_record.h"

namespace torineo {

// Paths and queries of the templates; the hosts come from siteAddresses().
// A placeholder in square brackets is replaced wherever it occurs.
inline constexpr std::string_view YAHOO_KEYWORD_PATH =
    "/search/"
    "search?p=[キーワード]&va=[キーワード]&istatus=[商品状態]&exflg=1&b=[取得ページ]&n=[ページサイズ]&s1=[s1タイプ]"
    "&o1=[o1タイプ]&mode=2";
inline constexpr std::string_view YAHOO_SELLER_PATH =
    "/seller/[出品者名]?select=[セレクトコード]&sid=[出品者名]&istatus=[商品状態]&b=[取得ページ]&n=[ページサイズ]"
    "&slider=undefined";
inline constexpr std::string_view YAHOO_AUCTIONID_PATH = "/jp/auction/[オークションID]";

inline constexpr std::string_view KEYWORD_MARK = "[キーワード]";
inline constexpr std::string_view SELLER_MARK = "[出品者名]";
inline constexpr std::string_view PAGE_MARK = "[取得ページ]";
inline constexpr std::string_view AUCTION_ID_MARK = "[オークションID]";
inline constexpr std::string_view PAGE_SIZE_MARK = "[ページサイズ]";
inline constexpr std::string_view CONDITION_MARK = "[商品状態]";
inline constexpr std::string_view SELECT_MARK = "[セレクトコード]";
inline constexpr std::string_view S1_MARK = "[s1タイプ]";
inline constexpr std::string_view O1_MARK = "[o1タイプ]";

// The templates on the hosts in force.
std::string yahooKeywordTemplate();
std::string yahooSellerTemplate();
std::string yahooAuctionIdTemplate();

// Whether `id` can go into an item address as it stands: ASCII letters, digits,
// '-' and '_' only, so that it can neither leave the item's path (a '/', '.',
// '#', '?', '%') nor be cut short (a NUL). The site itself answers for an ID
// of that kind that it does not know.
bool isAddressSafeAuctionId(std::string_view id);

// The site's search addresses with the options' page size, condition set and
// sort order filled in; term and page offset stay open. Absent until
// createBaseYahooUrl builds them, which stands for the raw template.
struct YahooBaseUrls {
    std::optional<std::string> stcBaseYahooSellerUrl;
    std::optional<std::string> stcBaseYahooKeywordUrl;
};

// The run's templates, the raw ones until createBaseYahooUrl builds them.
std::string baseYahooSellerUrl(const YahooBaseUrls& urls);
std::string baseYahooKeywordUrl(const YahooBaseUrls& urls);

struct [[nodiscard]] BaseUrlResult {
    bool failed = false;
    YahooBaseUrls urls;
};

struct [[nodiscard]] ProductStatusResult {
    bool failed = false;
    std::string conditionSet;  // e.g. "1%2C5"; empty when no condition flag is set
};

struct [[nodiscard]] SelectCodeResult {
    bool failed = false;
    std::string selectCode;
};

struct [[nodiscard]] SortKeysResult {
    bool failed = false;
    std::string s1;
    std::string o1;
};

// Rebuilds both run templates from the definition record and the options;
// stops at its first failing step.
BaseUrlResult createBaseYahooUrl(const option_Ty& options, const define_Ty& defineIni);

// The condition codes of the set condition flags, joined with "%2C".
ProductStatusResult getYahooProductStatus(const define_Ty& defineIni);

// The seller search's "select" value for the extract order.
SelectCodeResult getSelectCode(const option_Ty& options);

// The keyword search's "s1" and "o1" values for the extract order.
SortKeysResult getS1andO1Type(const option_Ty& options);

// The term's words (split at any white space, U+3000 included), each
// percent-encoded as UTF-8 and joined with "+"; with `chgFlag` false joined
// with one blank and not encoded. Throws for text that is not UTF-8.
std::string linkKeyword(std::string_view chgKeyword, bool chgFlag = true);

}  // namespace torineo
