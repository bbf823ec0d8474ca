/*
 * Turns a search term or an auction ID into an ordered list of addresses and fetches them in turn
 * until a page can be used or a notice settles the outcome. getYahooUrlInfo takes the list from
 * addressesFor, reads each address through getYahooHtml and searches the flattened text for the
 * site's notices. A failed fetch, or a seller page that says the term is no seller, moves on to
 * the next address.
 */
#include "auction/page_fetch.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "auction/page_text.h"
#include "auction/search_address.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/http.h"

namespace torineo {

namespace {

enum class AddressKind { Direct, Seller, Keyword };

struct Address {
    AddressKind kind;
    std::string url;
};

using Notice = std::pair<std::string_view, int>;

// Texts that end the search with their code, in the order they are looked for.
const std::vector<Notice>& finalNotices(AddressKind kind) {
    static const std::vector<Notice> direct = {
        {YAHOO_NONE1, YAHOO_NO_ITEM},
        {YAHOO_NONE2, YAHOO_ID_INVALID},
        {YAHOO_NONE3, YAHOO_AUCTION_ENDED},
        {YAHOO_NONE6, YAHOO_NO_PAGE},
    };
    static const std::vector<Notice> keyword = {
        {YAHOO_NONE3, YAHOO_AUCTION_ENDED},
        {YAHOO_NONE4, YAHOO_NO_MATCH},
        {YAHOO_NONE5, YAHOO_NO_ADDRESS},
    };
    // A seller page has no final notices: the texts in NOT_A_SELLER only send the search on to the
    // keyword address.
    static const std::vector<Notice> none;
    switch (kind) {
        case AddressKind::Direct:
            return direct;
        case AddressKind::Keyword:
            return keyword;
        case AddressKind::Seller:
            return none;
    }
    return none;
}

// A seller page with one of these texts says the term is no seller.
constexpr std::array<std::string_view, 3> NOT_A_SELLER = {YAHOO_NONE3, YAHOO_NONE4, YAHOO_NONE5};

std::vector<Address> addressesFor(const std::string& term, int rowNo, const YahooBaseUrls& baseUrls, bool byId) {
    if (byId) return {{AddressKind::Direct, replaceAll(yahooAuctionIdTemplate(), AUCTION_ID_MARK, term)}};
    std::vector<Address> addresses;
    if (term.starts_with("http")) addresses.push_back({AddressKind::Direct, term});
    // linkKeyword throws for a term that is not UTF-8, so such a term fails before anything is
    // fetched, even when it starts with "http".
    const std::string joined = linkKeyword(term);
    // Entry offset counted from 1: index 0 gives 1, index 2 gives twice the page size plus 1.
    // Widening before the multiplication keeps a large index from overflowing int.
    const std::string offset = std::to_string(static_cast<long long>(YAHOO_PAGESIZE) * rowNo + 1);
    // The joined term is percent-encoded and holds no bracket, so the second replacement cannot
    // hit a mark inside the term.
    addresses.push_back({AddressKind::Seller,
                         replaceAll(replaceAll(baseYahooSellerUrl(baseUrls), SELLER_MARK, joined), PAGE_MARK, offset)});
    addresses.push_back(
        {AddressKind::Keyword,
         replaceAll(replaceAll(baseYahooKeywordUrl(baseUrls), KEYWORD_MARK, joined), PAGE_MARK, offset)});
    return addresses;
}

bool holds(const std::string& text, std::string_view notice) { return text.find(notice) != std::string::npos; }

}  // namespace

std::string noticeText(const HtmlDocument& page) {
    std::string text = page.text();
    // Without this a notice that the page breaks over two lines would not be found as one text.
    std::erase(text, '\n');
    return text;
}

YahooPageResult getYahooHtml(const std::string& getUrl) {
    try {
        const HttpResponse response = httpClient().perform(pageRequest(getUrl));
        return {YAHOO_PAGE_READ, HtmlDocument::parsePage(response.body)};
    } catch (const HttpCancelled&) {
        // The user's cancel, not a failure of the site: the caller takes its cancel path.
        return {YAHOO_FETCH_FAILED, std::nullopt};
    } catch (...) {
        logCaughtFailure(YAHOO_FETCH_FAILED, std::string(UNEXPECTED_ERROR) + ":" + getUrl +
                                                 ", エラーコード:" + std::to_string(YAHOO_FETCH_FAILED));
        return {YAHOO_FETCH_FAILED, std::nullopt};
    }
}

YahooPageResult getYahooUrlInfo(const std::string& getInfo, int rowNo, const YahooBaseUrls& baseUrls, bool getID) {
    try {
        YahooPageResult lastFailure{YAHOO_FETCH_FAILED, std::nullopt};
        for (const Address& address : addressesFor(getInfo, rowNo, baseUrls, getID)) {
            YahooPageResult fetched = getYahooHtml(address.url);
            if (!fetched.page) {
                lastFailure = std::move(fetched);
                continue;
            }
            const std::string text = noticeText(*fetched.page);
            // Checked ahead of the texts for the address kind, since a limit page holding none of
            // those would otherwise be returned as the result.
            if (holds(text, YAHOO_NONE7)) return {YAHOO_ACCESS_LIMIT, std::nullopt};
            if (address.kind == AddressKind::Seller) {
                const bool notASeller = std::any_of(NOT_A_SELLER.begin(), NOT_A_SELLER.end(),
                                                    [&](std::string_view notice) { return holds(text, notice); });
                if (notASeller) continue;
            }
            for (const auto& [notice, code] : finalNotices(address.kind)) {
                if (holds(text, notice)) return {code, std::nullopt};
            }
            return fetched;
        }
        // The last address is never a seller's, so it either returned above or failed; this is its
        // failure.
        return lastFailure;
    } catch (...) {
        return {YAHOO_ADDRESS_FAILED, std::nullopt};
    }
}

}  // namespace torineo
