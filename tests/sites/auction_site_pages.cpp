/*
 * Builds the simulated pages as strings. The public functions join the blocks made by the helpers
 * into a body, and layout wraps it in the head, header and footer; only the access-limit page is
 * written out whole. Everything here stays UTF-8: the encoding argument just sets the charset
 * named in the head, and the caller must convert the bytes to match. No state is kept between
 * calls, so a page depends on the arguments alone.
 */
#include "sites/auction_site_pages.h"

namespace torineo::test::auction_pages {

namespace {

// The site's own wording, kept apart from the program's constants.
constexpr std::string_view AUCTION_ENDED = "このオークションは終了しています";
constexpr std::string_view NOTHING_MATCHED = "条件に一致する商品は見つかりませんでした";
constexpr std::string_view ACCESS_LIMITED = "ご覧になろうとしているページは現在表示できません。";

// Working byte by byte is fine for UTF-8, whose multi-byte characters contain no ASCII bytes. The
// single quote is left alone because the attributes in these pages are written in double quotes.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Line breaks of a text shown as the site shows them: a <br> and a new line.
std::string withBreaks(std::string_view text) {
    std::string out;
    // Each byte is escaped on its own and the line break is handled first, so the <br> itself is
    // not escaped: "a<\nb" becomes "a&lt;<br>", a new line and "b".
    for (char c : text) out += c == '\n' ? std::string("<br>\n") : escaped(std::string_view(&c, 1));
    return out;
}

std::string yen(long long amount) {
    const std::string digits = std::to_string(amount);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 gets one before index
        // 1 and one before index 4, giving "1,234,567円". The last test stops "-123456" from
        // becoming "-,123,456".
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') grouped += ',';
        grouped += digits[i];
    }
    return grouped + "円";
}

std::string shownName(const AuctionSeller& seller) { return seller.shownName.empty() ? seller.id : seller.shownName; }

// The title is escaped here, but the body and the page kind go in as they are, so callers must
// escape the texts inside the body themselves.
std::string layout(std::string_view title, std::string_view pageKind, const std::string& body,
                   PageEncoding encoding = PageEncoding::Utf8) {
    const std::string charset = encoding == PageEncoding::ShiftJis ? "Shift_JIS" : "UTF-8";
    // The raw strings are closed wherever a value is inserted. Page text that contains a closing
    // parenthesis directly followed by a double quote would end one early and needs a custom
    // delimiter.
    return R"(<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset=")" +
           charset + R"(">
<meta name="viewport" content="width=device-width,initial-scale=1">
<title>)" + escaped(title) +
           R"( - ヤフオク!</title>
<link rel="stylesheet" href="/css/common.css">
<style>.Product{display:block}.Seller__messageText{white-space:pre-wrap}.is-hidden{display:none}</style>
<script>window.YAHOO=window.YAHOO||{};YAHOO.JP={page:")" +
           std::string(pageKind) + R"(",ts:1718000000};</script>
</head>
<body>
<div id="wrapper">
<header class="Header"><div class="Header__inner">
<a class="Header__logo" href="/"><svg width="90" height="24" aria-label="ヤフオク!"><path d="M0 0h90v24H0z"/></svg></a>
<nav class="Header__nav"><ul>
<li class="Header__navItem"><a href="/my">マイ・オークション</a></li>
<li class="Header__navItem"><a href="/sell">出品する</a></li>
<li class="Header__navItem"><a href="/login">ログイン</a></li>
</ul></nav>
<form class="SearchBox" action="/search/search"><input type="text" name="p" placeholder="何をお探しですか？">
<button type="submit" class="SearchBox__button">検索</button></form>
</div></header>
<main id="contents">
)" + body + R"(
</main>
<footer class="Footer"><ul class="Footer__links"><li><a href="/rules">利用規約</a></li><li><a href="/privacy">プライバシーポリシー</a></li>
<li><a href="/help">ヘルプ・お問い合わせ</a></li></ul><small>&copy; LY Corporation</small></footer>
</div>
<script src="/js/bundle.js" defer></script>
<script>(function(){var l=document.querySelectorAll(".js-rapid-override");for(var i=0;i<l.length;i++){l[i].dataset.rapid="1";}})();</script>
</body>
</html>
)";
}

std::string sellerBlock(const AuctionSeller& seller, const SiteLinks& links) {
    const auto has = [&](SellerPart part) { return !seller.omitted.contains(part); };
    std::string block = R"(<div class="SellerSummary"><p class="SellerSummary__name">)" + escaped(shownName(seller)) +
                        "さんの出品リスト</p></div>\n";
    // Without the profile block only the summary line is left, so omitting Message or
    // RatingLinkItem as well makes no further difference.
    if (!has(SellerPart::ProfileBlock)) return block;
    // The block starts with a hidden, empty element that shares the class Seller__messageText with
    // the real profile text. Code that takes the first match by that class gets an empty string.
    block += R"(<div class="Seller"><div class="Seller__card">
<div class="Seller__name"><a href=")" +
             escaped(links.seller(seller.id)) + R"(">)" + escaped(seller.id) + R"(</a></div>
<div class="Seller__message"><pre class="Seller__messageText is-hidden"></pre>
)";
    // Leaving the message out removes only the filled element; the hidden empty one stays.
    if (has(SellerPart::Message)) {
        block += R"(<pre class="Seller__messageText js-sellerMessage-text">)" + escaped(seller.profile) + "</pre>\n";
    }
    block += R"(<button class="Seller__more js-sellerMessage-more" type="button">もっと見る</button></div>
<ul class="Seller__links">
<li class="Seller__linkItem"><a class="Seller__link" href=")" +
             escaped(links.seller(seller.id)) + R"(">出品リスト</a></li>
)";
    if (has(SellerPart::RatingLinkItem)) {
        // The entry holds two links, and the first leads to a help page. Only the second has the
        // class Seller__link and the rating address.
        block += R"(<li class="Seller__linkItem"><a class="Seller__linkIcon" href="/help/rating">?</a>)"
                 R"(<a class="Seller__link" href=")" +
                 escaped(links.rating(seller.id)) + R"(">評価</a></li>
)";
    }
    // The follow link carries the class Seller__link too, so a search by that class still finds a
    // second link when the rating entry is left out, though its address is just "#".
    block += R"(<li class="Seller__follow"><a class="Seller__link js-follow" href="#">フォローする</a></li>
</ul></div></div>
)";
    return block;
}

std::string listEntry(const AuctionItem& item, const SiteLinks& links) {
    const std::string url = escaped(links.item(item.auctionId));
    // An item without pictures gets a placeholder under the linked site address, so it also goes
    // through a proxy if one is set. The size query is added before escaping, so its "&" appears
    // as "&amp;" in the attributes.
    const std::string image =
        (item.pictures.empty() ? links.site + "/images/noimage.gif" : item.pictures.front()) + "?pri=l&w=300&h=300";
    std::string prices;
    // Either value is enough for the row, and the listed text wins when both are set. It is shown
    // as given, without grouping or "円". If it is absent, this condition guarantees that
    // currentPrice has a value.
    if (item.currentPrice || item.listedCurrentPrice) {
        prices +=
            R"(<span class="Product__price"><span class="Product__label">現在</span><span class="Product__priceValue u-textRed">)" +
            (item.listedCurrentPrice ? escaped(*item.listedCurrentPrice) : yen(*item.currentPrice)) +
            "</span></span>\n";
    }
    // Both rows use the class Product__priceValue. With no current price the first such element is
    // the buy-now price, and only the label tells them apart. The label is fixed here, whereas the
    // item page uses buyNowLabel.
    if (item.buyNowPrice) {
        prices +=
            R"(<span class="Product__price"><span class="Product__label">即決</span><span class="Product__priceValue">)" +
            yen(*item.buyNowPrice) + "</span></span>\n";
    }
    std::string entry =
        R"(<li class="Product">
<div class="Product__image">
<a class="Product__imageLink js-browseHistoryImage js-rapid-override" href=")" +
        url + R"(" data-auction-id=")" + escaped(item.auctionId) + R"(" data-auction-img=")" + escaped(image) +
        R"(" data-auction-title=")" + escaped(item.title) + R"(" data-ylk="rsec:item;pos:1">
<img class="Product__imageData" src=")" +
        escaped(image) + R"(" alt=")" + escaped(item.title) + R"(" loading="lazy"></a>
<button class="Product__button Product__watch js-watch-button" type="button">ウォッチ</button>
</div>
<div class="Product__detail">
<h3 class="Product__title"><a class="Product__titleLink js-browseHistoryTitle js-rapid-override" href=")" +
        url + R"(">)" + escaped(item.title) + R"(</a></h3>
<div class="Product__priceInfo">
)" + prices +
        R"(<p class="Product__postage">)" + escaped(item.postage) + R"(</p>
</div>
)";
    // Bid count and time left stand in one block and can only be left out together. To drop just
    // the count, leave bids absent, which shows "-".
    if (!item.omitted.contains(ItemPart::OtherInfo)) {
        entry +=
            R"(<div class="Product__otherInfo">
<dl class="Product__bidWrap"><dt class="Product__label">入札</dt><dd><a class="Product__bid js-rapid-override" href=")" +
            url + R"(#bid">)" + (item.bids ? std::to_string(*item.bids) : std::string("-")) + R"(</a></dd></dl>
<dl class="Product__timeWrap"><dt class="Product__label">残り</dt><dd><span class="Product__time">)" +
            escaped(item.timeLeft) + R"(</span></dd></dl>
</div>
)";
    }
    // The auction ID also stands on the image link, so an entry without this element still carries
    // it there.
    if (!item.omitted.contains(ItemPart::Bonus)) {
        entry += R"(<div class="Product__bonus" data-auction-id=")" + escaped(item.auctionId) +
                 R"(" data-auction-isshoppingitem="false"></div>
)";
    }
    return entry + "</div>\n</li>\n";
}

std::string pictureStrip(const AuctionItem& item) {
    // No pictures means no strip at all, not an empty one.
    if (item.pictures.empty()) return {};
    std::string slides;
    std::string dots;
    for (const std::string& picture : item.pictures) {
        // Every picture appears twice, as a slide with "?large" added and as a thumbnail with its
        // plain address, so two pictures give four image elements. The wrappers share their first
        // two classes, and only slick-dots marks the thumbnails.
        slides += R"(<li class="slick-slide"><img src=")" + escaped(picture) + R"(?large" alt=""></li>)";
        dots += R"(<li><button type="button"><img src=")" + escaped(picture) + R"(" alt="" width="60"></button></li>)";
    }
    return R"(<div class="sc-7f8d3a42-0 kSVhXz"><div class="sc-7f8d3a42-8 iJNslx"><ul class="slick-track">)" + slides +
           "</ul></div>\n" + R"(<div class="sc-7f8d3a42-8 iJNslx slick-dots"><ul>)" + dots + "</ul></div></div>\n";
}

std::string priceBlock(const AuctionItem& item) {
    // Counts the price rows written so far, so that each row takes the tax note at its own
    // position. If only the buy-now price is shown, it uses taxNotes[0]; rows beyond the given
    // notes fall back to the tax amount.
    std::size_t shown = 0;
    const auto taxNote = [&] {
        const std::size_t position = shown++;
        if (position < item.taxNotes.size()) return escaped(item.taxNotes[position]);
        // The amount is not grouped: a tax of 1000 reads "1000 円" here, while yen would write
        // "1,000円".
        return "（税 " + std::to_string(item.tax) + " 円）";
    };
    const auto row = [&](std::string_view label, long long amount) {
        return R"(<div class="sc-1f0603b0-2 kxUAXU"><dt class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB sc-1f0603b0-3">)" +
               std::string(label) + R"(</dt><dd class="sc-1f0603b0-1 eNGAca">)" + yen(amount) +
               R"(<span class="gv-u-fontSize12--s5WnvVgDScOXPWU7Mgqd gv-u-colorTextGray">)" + taxNote() +
               "</span></dd></div>\n";
    };
    // An item with neither price still gets the surrounding list, only without rows.
    std::string rows;
    if (item.currentPrice) rows += row("現在", *item.currentPrice);
    if (item.buyNowPrice) rows += row(item.buyNowLabel, *item.buyNowPrice);
    return R"(<dl class="sc-1f0603b0-0 bwvXmC">)" + rows + "</dl>\n";
}

std::string sellerName(const AuctionItem& item, const AuctionSeller& seller, const SiteLinks& links) {
    const auto has = [&](ItemPart part) { return !item.omitted.contains(part); };
    // The label's class ends in konYbXa and the name's in konYbX, and both share the class before
    // it. A match on the shared class or on the beginning of the last one finds the label first.
    std::string html = R"(<div class="sc-7f092fc9-0 bLkqZb"><span class="sc-7f092fc9-12 konYbXa">出品者</span>)";
    // Only the name goes; the label "出品者" stays on the page.
    if (!has(ItemPart::SellerName)) return html + "</div>\n";
    const std::string name = escaped(shownName(seller));
    std::string link = name;
    // The parts are nested: without SellerLink the name is plain text and SellerAddress has no
    // effect, while without SellerAddress the link element remains but has no href. The "さん"
    // stands outside the link in either case.
    if (has(ItemPart::SellerLink)) {
        const std::string href =
            has(ItemPart::SellerAddress) ? R"( href=")" + escaped(links.seller(seller.id)) + "\"" : "";
        link = "<a" + href + R"( class="sc-7f092fc9-13">)" + name + "</a>";
    }
    return html + R"(<span class="sc-7f092fc9-12 konYbX">)" + link + "さん</span></div>\n";
}

std::string detailsBlock(const AuctionItem& item) {
    // The value goes in as markup because the category row consists of links, so plain texts must
    // be escaped by the caller.
    const auto row = [](std::string_view name, const std::string& value) {
        return R"(<dt class="sc-692d621-0 kuVKEG">)" + std::string(name) + R"(</dt><dd class="sc-692d621-1 czQQLT">)" +
               value + "</dd>\n";
    };
    // The item's own rows stand between fixed ones, the category before them and quantity, auction
    // ID and extension after. A details list left empty therefore still gives a block of four
    // rows.
    std::string rows =
        row("カテゴリ",
            R"(<a href="/category/2084039759">パソコン</a> &gt; <a href="/category/2084039760">ノートブック</a>)");
    for (const auto& [name, value] : item.details) rows += row(name, escaped(value));
    rows += row("個数", "1") + row("オークションID", escaped(item.auctionId)) + row("自動延長", "あり");
    return R"(<div id="itemInfo" class="sc-692d621-2 hYqBzP"><section><h2 class="sc-692d621-4">商品情報</h2>
<dl class="sc-692d621-3">
)" + rows + "</dl></section></div>\n";
}

}  // namespace

// These paths must agree with the ones AuctionSite::answer routes by, or links in the pages lead
// to not-found answers. The addresses are returned unescaped, and the page builders escape them
// when writing an attribute.
std::string SiteLinks::item(const std::string& auctionId) const { return itemHost + "/jp/auction/" + auctionId; }
std::string SiteLinks::seller(const std::string& sellerId) const { return site + "/seller/" + sellerId; }
std::string SiteLinks::rating(const std::string& sellerId) const { return site + "/jp/show/rating?userID=" + sellerId; }

std::string resultsPage(const ResultList& results, const AuctionSeller* seller, PageEncoding encoding,
                        const SiteLinks& links) {
    std::string body = R"(<div class="Breadcrumb"><a href="/">ヤフオク!</a> &gt; <span>「)" + escaped(results.heading) +
                       "」の検索結果</span></div>\n";
    // A keyword search passes no seller and so gets no seller block. A seller's block is added
    // before the check for entries, so it also appears on an empty list.
    if (seller) body += sellerBlock(*seller, links);
    // This also covers an offset past the end: with 45 matches and b=61 the page says that nothing
    // matched, although the total is 45.
    if (results.items.empty()) {
        body += R"(<div class="Notice"><p class="Notice__text">)" + std::string(NOTHING_MATCHED) +
                R"(</p><p class="Notice__sub">キーワードや条件を変えて、もう一度お試しください。</p></div>)";
        return layout(results.heading, "search", body, encoding);
    }
    std::string entries;
    for (const AuctionItem* item : results.items) entries += listEntry(*item, links);
    // The count is the total of all matches, so a page with 20 entries may say "45件". The next
    // link is fixed and present even on the last page. The related block below reuses the class
    // Product__imageLink, so counting links by that class gives one more than there are entries.
    body += R"(<div class="Result">
<div class="SortBox"><select class="SortBox__select"><option>おすすめ順</option><option selected>新着順</option></select></div>
<p class="Result__count">)" +
            std::to_string(results.total) + R"(件</p>
<div class="Products Products--list"><div class="Products__list"><ul class="Products__items">
)" + entries +
            R"(</ul></div></div>
<div class="Pager"><a class="Pager__link" href="#next">次へ</a></div>
</div>
<div class="Products__related"><h2>この商品を見た人はこんな商品も見ています</h2>
<ul><li class="ProductRelated"><a class="Product__imageLink" href="#related"><img src="/images/related.jpg" alt=""></a></li></ul></div>
)";
    return layout(results.heading, "search", body, encoding);
}

std::string itemPage(const AuctionItem& item, const AuctionSeller& seller, const SiteLinks& links) {
    const bool mainBlock = !item.omitted.contains(ItemPart::MainBlock);
    std::string body =
        R"(<div class="sc-b3a1c2-0 Breadcrumb"><a href="/">ヤフオク!</a> &gt; <a href="/category/2084039759">パソコン</a></div>
)";
    // An ended item only gains this banner; its prices and the bid button stay on the page.
    if (item.ended) {
        body += R"(<div class="sc-closed-0 ClosedHeader"><p>)" + std::string(AUCTION_ENDED) + "</p></div>\n";
    }
    // Omitting MainBlock takes one class off the wrapper and nothing else. Title, prices and
    // details are still written, but can no longer be found through that class.
    body += mainBlock ? R"(<div class="gv-Stack gv-Stack--u0Jmo3VPNKDclxaV81yY gv-u-gap16--ZkIJpGXOYtmV2G9Sv8Vb">)"
                      : R"(<div class="gv-Stack gv-u-gap16--ZkIJpGXOYtmV2G9Sv8Vb">)";
    body += "\n" + pictureStrip(item);
    body += R"(<h1 class="gv-u-fontSize16--_aSkEz8L_OSLLKFaubKB gv-u-fontWeightBold--sVSx7bUE6MAd26cg9XrB">)" +
            escaped(item.title) + "</h1>\n";
    body += priceBlock(item);
    body += R"(<button class="sc-bid-0 BidButton" type="button">入札する</button>
)";
    body += sellerName(item, seller, links);
    if (!item.omitted.contains(ItemPart::Details)) body += detailsBlock(item);
    body += "</div>\n";
    // An absent description removes the whole section, while an empty one leaves the section with
    // an empty text element.
    if (item.description) {
        // Two elements share the description's classes. The first, marked is-collapsed, holds only
        // the label for opening the text, and the real description is the second.
        body += R"(<section class="sc-e313d5a2-0 dfLzqN"><h2>商品説明</h2>
<div class="sc-e313d5a2-1 bbFyIJ is-collapsed">説明を開く</div>
<div class="sc-e313d5a2-1 bbFyIJ">)" +
                withBreaks(*item.description) + "</div>\n</section>\n";
    }
    // The caller sends the page in item.encoding as well; the two must stay the same or the
    // charset in the head contradicts the bytes.
    return layout(item.title, "item", body, item.encoding);
}

std::string ratingPage(const AuctionSeller& seller) {
    // Total and share both use the class RateAll and differ only by position: the total comes
    // first, and the share second if it is present.
    std::string body = R"(<div class="RateSummary"><h1>)" + escaped(shownName(seller)) + R"(さんの評価</h1>
<table class="RateTable"><tr><th class="RateAllLabel">総合評価</th><td><span class="RateAll">)" +
                       escaped(seller.ratingTotal) + "</span></td></tr>\n";
    if (seller.goodShare) {
        body += R"(<tr><th class="RateAllLabel">良い評価の割合</th><td><span class="RateAll">)" +
                escaped(*seller.goodShare) + "</span></td></tr>\n";
    }
    // The counts 1500 and 3 are fixed and do not follow the seller's ratingTotal or goodShare.
    body += R"(</table>
<ul class="RateDetail"><li class="RateDetail__item">非常に良い・良い <b>1500</b></li><li class="RateDetail__item">悪い・非常に悪い <b>3</b></li></ul>
</div>
)";
    return layout("評価", "rating", body, seller.encoding);
}

// The notice goes in unescaped, so it may contain markup. The status is up to the caller: the site
// sends such pages with 404 in some cases and with 200 in others.
std::string noticePage(std::string_view notice) {
    return layout("エラー", "notice",
                  R"(<div class="Notice"><div class="Notice__box"><p class="Notice__text">)" + std::string(notice) +
                      R"(</p><p class="Notice__sub"><a href="/">トップページへ戻る</a></p></div></div>)");
}

// This page bypasses layout, so it has neither the header, search box and footer nor the element
// with the id "contents" that the other pages share. It names UTF-8 itself, matching the content
// type under which the site sends it with status 503.
std::string accessLimitPage() {
    return R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="UTF-8"><title>ヤフオク!</title></head>
<body><div class="ErrorPage"><h1>)" +
           std::string(ACCESS_LIMITED) + R"(</h1>
<p>アクセスが集中しているか、短時間に多数のアクセスがありました。
しばらく時間をおいてから、再度アクセスしてください。</p></div></body></html>
)";
}

}  // namespace torineo::test::auction_pages
