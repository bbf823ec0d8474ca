/*
 * Builds the auction site's search addresses in two stages. createBaseYahooUrl fills what stays
 * the same for a run (page size, condition set, sort order) into the templates and leaves the
 * marks for term and page offset open, to be replaced for each search with a term joined by
 * linkKeyword. Without built addresses the base functions fall back to the raw templates. The
 * steps of the first stage turn an exception into a failed flag and a log entry, while linkKeyword
 * lets its own through to the caller.
 */
#include "auction/search_address.h"

#include <algorithm>
#include <array>
#include <utility>

#include "auction/page_text.h"
#include "core/code_points.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/site_addresses.h"
#include "core/trim.h"

namespace torineo {

namespace {

// A comma already percent-encoded, since the set goes into the query without further encoding.
constexpr std::string_view CONDITION_SEPARATOR = "%2C";
constexpr std::string_view DEFAULT_SELECT_CODE = "22";
constexpr std::pair<std::string_view, std::string_view> DEFAULT_SORT_KEYS = {"new", "d"};

// This table has fewer orders than SORT_KEYS: "人気順" and "注目のオークション順" are not in it and get
// DEFAULT_SELECT_CODE.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> SELECT_CODES = {{
    {"おすすめ順", "23"},
    {"新着順", "22"},
    {"現在価格の安い順", "1"},
    {"現在価格の高い順", "2"},
    {"入札件数の多い順", "3"},
    {"入札件数の少ない順", "4"},
    {"残り時間の短い順", "5"},
    {"残り時間の長い順", "6"},
    {"即決価格の安い順", "7"},
    {"即決価格の高い順", "8"},
}};

struct SortKeys {
    std::string_view order;
    std::string_view s1;
    std::string_view o1;
};

// The site sorts bid counts the other way round: "a" puts many bids first.
constexpr std::array<SortKeys, 12> SORT_KEYS = {{
    {"おすすめ順", "score2", "d"},
    {"人気順", "popular", "d"},
    {"新着順", "new", "d"},
    {"現在価格の安い順", "cbids", "a"},
    {"現在価格の高い順", "cbids", "d"},
    {"入札件数の多い順", "bids", "a"},
    {"入札件数の少ない順", "bids", "d"},
    {"残り時間の短い順", "end", "a"},
    {"残り時間の長い順", "end", "d"},
    {"即決価格の安い順", "bidorbuy", "a"},
    {"即決価格の高い順", "bidorbuy", "d"},
    {"注目のオークション順", "featured", "d"},
}};

const std::string& extractOrder(const option_Ty& options) {
    // Static, because the function returns a reference that must outlive the call. An unset order
    // matches no row of the tables and leads to the defaults.
    static const std::string none;
    return options.comdef.yahooExtractOrder ? *options.comdef.yahooExtractOrder : none;
}

// RFC 3986 unreserved characters, plus "/" which the site takes as it is.
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

std::string percentEncoded(std::string_view word) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : word) {
        // A plain char may be negative for bytes above 0x7F, and the shift would then give an
        // index outside HEX. Byte 0xE3 splits into 14 and 3 and becomes "%E3".
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::string yahooKeywordTemplate() { return siteAddresses().auction + std::string(YAHOO_KEYWORD_PATH); }
std::string yahooSellerTemplate() { return siteAddresses().auction + std::string(YAHOO_SELLER_PATH); }
std::string yahooAuctionIdTemplate() { return siteAddresses().auctionItem + std::string(YAHOO_AUCTIONID_PATH); }

bool isAddressSafeAuctionId(std::string_view id) {
    // Explicit ranges keep the answer independent of the locale, and a byte above 0x7F lies in
    // none of them. An empty id gives true, as all_of does on an empty range.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string baseYahooSellerUrl(const YahooBaseUrls& urls) {
    return urls.stcBaseYahooSellerUrl.value_or(yahooSellerTemplate());
}
std::string baseYahooKeywordUrl(const YahooBaseUrls& urls) {
    return urls.stcBaseYahooKeywordUrl.value_or(yahooKeywordTemplate());
}

ProductStatusResult getYahooProductStatus(const define_Ty& defineIni) {
    try {
        const std::array<std::pair<bool, std::string_view>, 6> flags = {{
            {defineIni.yahooNewStatus, "1"},
            {defineIni.yahooUsedLikeNewStatus, "3"},
            {defineIni.yahooUsedVeryGoodStatus, "4"},
            {defineIni.yahooUsedGood1Status, "5"},
            {defineIni.yahooUsedGood2Status, "6"},
            {defineIni.yahooUsedAcceptableStatus, "7"},
        }};
        std::string conditionSet;
        for (const auto& [set, code] : flags) {
            if (!set) continue;
            // The separator goes only between codes: yahooUsedLikeNewStatus and
            // yahooUsedGood2Status set alone give "3%2C6".
            if (!conditionSet.empty()) conditionSet += CONDITION_SEPARATOR;
            conditionSet += code;
        }
        return {false, conditionSet};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}};
    }
}

SelectCodeResult getSelectCode(const option_Ty& options) {
    try {
        for (const auto& [order, code] : SELECT_CODES) {
            if (order == extractOrder(options)) return {false, std::string(code)};
        }
        // An unknown order is no failure; it gets the code of "新着順".
        return {false, std::string(DEFAULT_SELECT_CODE)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}};
    }
}

SortKeysResult getS1andO1Type(const option_Ty& options) {
    try {
        for (const SortKeys& keys : SORT_KEYS) {
            if (keys.order == extractOrder(options)) return {false, std::string(keys.s1), std::string(keys.o1)};
        }
        return {false, std::string(DEFAULT_SORT_KEYS.first), std::string(DEFAULT_SORT_KEYS.second)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}, {}};
    }
}

BaseUrlResult createBaseYahooUrl(const option_Ty& options, const define_Ty& defineIni) {
    try {
        const ProductStatusResult status = getYahooProductStatus(defineIni);
        if (status.failed) return {true, {}};
        const SelectCodeResult select = getSelectCode(options);
        if (select.failed) return {true, {}};
        const std::string pageSize = std::to_string(YAHOO_PAGESIZE);
        YahooBaseUrls urls;

        std::string seller = replaceAll(yahooSellerTemplate(), PAGE_SIZE_MARK, pageSize);
        seller = replaceAll(seller, CONDITION_MARK, status.conditionSet);
        urls.stcBaseYahooSellerUrl = replaceAll(seller, SELECT_MARK, select.selectCode);

        const SortKeysResult sort = getS1andO1Type(options);
        // The seller address is already set here, but a failure returns empty urls, so a caller
        // never gets one address without the other.
        if (sort.failed) return {true, {}};
        std::string keyword = replaceAll(yahooKeywordTemplate(), PAGE_SIZE_MARK, pageSize);
        keyword = replaceAll(keyword, CONDITION_MARK, status.conditionSet);
        keyword = replaceAll(keyword, S1_MARK, sort.s1);
        urls.stcBaseYahooKeywordUrl = replaceAll(keyword, O1_MARK, sort.o1);
        return {false, std::move(urls)};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, {}};
    }
}

std::string linkKeyword(std::string_view chgKeyword, bool chgFlag) {
    // Starts with one empty word, so back() is valid from the first character. A new word begins
    // only after a non-empty one, which keeps leading and repeated white space from making empty
    // words.
    std::vector<std::string> words(1);
    for (const CodePoint& c : codePoints(chgKeyword)) {
        if (isMalformed(c)) raiseFailure("the search term is not UTF-8 text");
        if (isWhiteSpace(c.value)) {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back().append(chgKeyword.substr(c.start, c.length));
        }
    }
    // Trailing white space, or a term without words, leaves one empty word at the end. Thus " a  b
    // " ends as "a" and "b" and joins to "a+b", while a blank term gives an empty string.
    if (words.back().empty()) words.pop_back();

    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += chgFlag ? "+" : " ";
        // A "+" within a word becomes "%2B" and so stays distinct from the joining "+".
        joined += chgFlag ? percentEncoded(word) : word;
    }
    return joined;
}

}  // namespace torineo
