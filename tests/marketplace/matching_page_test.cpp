// Reading marketplace result pages: blocks, sponsor labels, images, links,
// titles, the next page and the no-results text.

#include "marketplace/matching_page.h"

#include <gtest/gtest.h>

#include "core/http.h"
#include "sites/marketplace_site.h"

namespace torineo {
namespace {

// What a test expects of one result block. An empty optional means that the page did not give the
// value. hasImage stands apart from imageUrl because a block can hold an image element that has no
// address.
struct ExpectedBlock {
    bool sponsored;
    bool hasImage;
    std::optional<std::string> imageUrl;
    std::optional<std::string> link;
    std::optional<std::string> title;
};

// Compares the blocks one by one in page order. The size check comes first and ends this helper
// when it fails, which keeps the indexing within both lists; the calling test itself then goes on
// with its next line.
void expectBlocks(const ResultPage& page, const std::vector<ExpectedBlock>& expected) {
    ASSERT_EQ(page.blocks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ResultBlock& block = page.blocks[i];
        EXPECT_EQ(block.sponsored, expected[i].sponsored) << "block " << i;
        EXPECT_EQ(block.hasImage, expected[i].hasImage) << "block " << i;
        EXPECT_EQ(block.imageUrl, expected[i].imageUrl) << "block " << i;
        EXPECT_EQ(block.link, expected[i].link) << "block " << i;
        EXPECT_EQ(block.title, expected[i].title) << "block " << i;
    }
}

// Takes pages the way the program meets them: the site serves the HTML over HTTP, httpClient
// fetches it, and readResultPage reads the parsed body. Tests that need markup the site does not
// produce parse a literal instead.
class MarketplacePages : public ::testing::Test {
protected:
    // The keyword goes into the request through resultPath, so Japanese text and blanks travel in
    // the site's own encoding.
    ResultPage fetch(const std::string& keyword, int page) {
        const HttpResponse response =
            httpClient().get(site_.address() + test::MarketplaceSite::resultPath(keyword, page));
        return readResultPage(HtmlDocument::parse(response.body));
    }
    test::MarketplaceSite site_;
};

TEST_F(MarketplacePages, BlocksGiveSponsorImageLinkAndTitleInTheSitesClassVariants) {
    // The outer list holds the pages and the inner one a page's results. linkClass and titleClass
    // pick the class variant the site writes; with -1 for both, the title cannot be found but the
    // link still can. An empty imagePath gives a block without an image.
    site_.setResults(
        "ミニカー",
        {{
            {.title = "広告の商品", .link = "/dp/B0AD000001", .imagePath = "/images/I/ad.jpg", .sponsored = true},
            {.title = "トミカ 1/64",
             .link = "/dp/B0TEST0001",
             .imagePath = "/images/I/1.jpg",
             .linkClass = 0,
             .titleClass = 0},
            {.title = "画像なし", .link = "/dp/B0TEST0002", .imagePath = ""},
            {.title = "ホットウィール",
             .link = "/dp/B0TEST0003",
             .imagePath = "/images/I/3.jpg",
             .linkClass = 1,
             .titleClass = 2},
            {.title = "名無し & \"引用\"",
             .link = "/dp/B0TEST0004",
             .imagePath = "/images/I/4.jpg",
             .linkClass = -1,
             .titleClass = -1},
        }});
    // Image addresses are expected in full, with the site's address in front, while links are
    // expected just as the page writes them, starting at the path.
    const std::string images = site_.address() + "/images/I/";

    const ResultPage page = fetch("ミニカー", 1);

    EXPECT_FALSE(page.noResults);
    expectBlocks(page, {
                           {true, true, images + "ad.jpg", "/dp/B0AD000001", "広告の商品"},
                           {false, true, images + "1.jpg", "/dp/B0TEST0001", "トミカ 1/64"},
                           {false, false, std::nullopt, "/dp/B0TEST0002", "画像なし"},
                           {false, true, images + "3.jpg", "/dp/B0TEST0003", "ホットウィール"},
                           // The image link is the second link variant.
                           {false, true, images + "4.jpg", "/dp/B0TEST0004", std::nullopt},
                       });
}

TEST_F(MarketplacePages, NextPageLinkLeadsOnUntilTheLastPage) {
    const test::MarketplaceResult result{.title = "商品", .link = "/dp/B0TEST0001", .imagePath = "/images/I/1.jpg"};
    // Three pages with the same single result. The blank in the keyword matters: the next link has
    // to equal the encoded path of resultPath, so it is handed on unchanged.
    site_.setResults("ページ送り 2", {{result}, {result}, {result}});

    EXPECT_EQ(fetch("ページ送り 2", 1).nextLink, test::MarketplaceSite::resultPath("ページ送り 2", 2));
    EXPECT_EQ(fetch("ページ送り 2", 2).nextLink, test::MarketplaceSite::resultPath("ページ送り 2", 3));
    // On the last page the link is absent rather than empty, and that is what ends the paging.
    EXPECT_EQ(fetch("ページ送り 2", 3).nextLink, std::nullopt);
}

TEST_F(MarketplacePages, NoResultsPageSaysSoAndHasNoBlocks) {
    // No results were set for this keyword, so the site answers with its no-results page. The flag
    // and the empty block list are checked apart, since a page could also have blocks that give
    // nothing useful.
    const ResultPage page = fetch("見つからない", 1);
    EXPECT_TRUE(page.noResults);
    EXPECT_TRUE(page.blocks.empty());
    EXPECT_EQ(page.nextLink, std::nullopt);
}

TEST(MarketplacePageLayout, OnlyTheFirstSecondaryLabelOfABlockTellsASponsor) {
    // The first block has the sponsor word in its second label, behind a label about points, and
    // so is not sponsored. The third div has a class that does not mark a result block; although
    // it carries the sponsor word, it must not appear in the list.
    const ResultPage page = readResultPage(HtmlDocument::parse(R"(<html><body>
<div class="sg-col-4-of-24 s-result-item"><span class="a-color-secondary">ポイント</span>
  <span class="a-color-secondary">スポンサー</span></div>
<div class="sg-col-4-of-20"><span class="a-color-secondary">スポンサー</span><img class="s-image" alt=""></div>
<div class="sg-col-inner"><span class="a-color-secondary">スポンサー</span></div>
</body></html>)"));
    expectBlocks(page, {{false, false, std::nullopt, std::nullopt, std::nullopt},
                        // An image without src is still the block's image.
                        {true, true, std::nullopt, std::nullopt, std::nullopt}});
}

// The sponsor word counts only as the label's first child text; the title is
// the text of the title's first child; the next page needs a link as the
// first child of the last pagination entry.
TEST(MarketplacePageLayout, FirstChildRulesForSponsorTitleAndNextPage) {
    // In the first block the sponsor word sits inside a b element, so it is not the label's own
    // text, and the title stops before the nested part. In the second the label has more text
    // after the word, which does not count either, while the title comes from inside its first
    // child. In the third an element after the word does no harm.
    const ResultPage page = readResultPage(HtmlDocument::parse(R"(<html><body>
<div class="sg-col-4-of-24"><span class="a-color-secondary"><b>スポンサー</b></span>
  <span class="a-size-base a-color-base a-text-normal">本体<b> 付属品</b></span></div>
<div class="sg-col-4-of-24"><span class="a-color-secondary">スポンサー 広告</span>
  <span class="a-size-medium a-color-base a-text-normal"><b>太字</b> の続き</span></div>
<div class="sg-col-4-of-24"><span class="a-color-secondary">スポンサー<i>i</i></span></div>
<ul><li class="a-last">次へ<a href="/s?page=2">→</a></li></ul>
</body></html>)"));
    expectBlocks(page, {{false, false, std::nullopt, std::nullopt, "本体"},
                        {false, false, std::nullopt, std::nullopt, "太字"},
                        {true, false, std::nullopt, std::nullopt, std::nullopt}});
    // The pagination entry does contain a link, but text stands before it, so there is no next
    // page.
    EXPECT_EQ(page.nextLink, std::nullopt);

    // The same entry with the link as its first child, and without any surrounding page, gives the
    // address as it is written.
    const ResultPage linked =
        readResultPage(HtmlDocument::parse(R"(<ul><li class="a-last"><a href="/s?page=2">次へ</a></li></ul>)"));
    EXPECT_EQ(linked.nextLink, "/s?page=2");
}

}  // namespace
}  // namespace torineo
