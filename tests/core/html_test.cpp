/*
 * Parses small pages held in strings and checks which elements a query finds, what their text and
 * attributes are, and how raw page bytes become UTF-8 text before parsing. A query is built by
 * chaining conditions onto a tag name and is then run on a document or on an element, where it
 * sees only the descendants. The later tests feed the same Japanese page in two encodings and
 * expect one result.
 */
#include "core/html.h"

#include <gtest/gtest.h>

#include "core/text_codec.h"

namespace torineo {
namespace {

// The near misses are deliberate: two blanks in "card  wide", tags in upper case, "cardboard"
// beside "card", and markup inside a script string. The last div is never closed, so its text
// keeps the line break before the closing body tag and reads "eleven\n".
constexpr std::string_view PAGE = R"(<!DOCTYPE html>
<html><head><title>t</title><script>var s = "<div class='x'>not markup</div>";</script></head>
<BODY>
<div id="top" class="box">
  <DIV class="card  wide">one</DIV>
  <div class="card wide">two</div>
  <div class="cardboard">three</div>
  <div class="Product__imageLink">four</div>
  <div class="Product__imageLink js-link" data-id="x1">five</div>
  <span class="card">six</span>
  <p data-flag>seven &amp; <b>eight</b>&nbsp;nine</p>
</div>
<div id="other"><span class="card">ten</span></div>
<div class="card wide">eleven
</body></html>)";

std::vector<std::string> textsOf(const std::vector<HtmlElement>& elements) {
    std::vector<std::string> texts;
    for (const HtmlElement& element : elements) texts.push_back(element.text());
    return texts;
}

struct QueryCase {
    const char* name;
    // A query made without a tag name matches elements of every tag.
    HtmlQuery query;
    std::vector<std::string> texts;
};

TEST(HtmlQueryTest, FindsElementsByEveryKindOfCondition) {
    const HtmlDocument page = HtmlDocument::parse(PAGE);
    // Expected texts stand in document order. The class "card  wide" has two blanks, so
    // classEquals("card wide") passes over "one", yet classToken("card") finds it.
    // "Product__imageLink " with its trailing blank matches only "five", because the class of
    // "four" ends right after the name. classNamed compares the whole attribute when the name
    // holds a blank and looks for a token otherwise.
    const std::vector<QueryCase> cases = {
        {"class equal to a text with blanks", HtmlQuery("div").classEquals("card wide"), {"two", "eleven\n"}},
        {"class token", HtmlQuery("div").classToken("card"), {"one", "two", "eleven\n"}},
        {"class token of any tag", HtmlQuery().classToken("card"), {"one", "two", "six", "ten", "eleven\n"}},
        {"class containing a text", HtmlQuery("div").classContains("card"), {"one", "two", "three", "eleven\n"}},
        {"class containing a name and a blank", HtmlQuery("div").classContains("Product__imageLink "), {"five"}},
        {"site class with blanks is whole", HtmlQuery("div").classNamed("card wide"), {"two", "eleven\n"}},
        {"site class without blanks is a token", HtmlQuery("div").classNamed("Product__imageLink"), {"four", "five"}},
        {"id", HtmlQuery("div").id("other"), {"ten"}},
        {"attribute present", HtmlQuery().attribute("data-flag"), {"seven & eight\u00A0nine"}},
        {"attribute equal", HtmlQuery("div").attribute("data-id", "x1"), {"five"}},
        {"tag without case", HtmlQuery("B"), {"eight"}},
        {"nothing", HtmlQuery("div").classEquals("card"), {}},
    };
    for (const QueryCase& c : cases) {
        EXPECT_EQ(textsOf(page.every(c.query)), c.texts) << c.name;
        // first must agree with every: the front of the list, or no value when the list is empty.
        const auto first = page.first(c.query);
        ASSERT_EQ(first.has_value(), !c.texts.empty()) << c.name;
        if (first) {
            EXPECT_EQ(first->text(), c.texts.front()) << c.name;
        }
    }
}

TEST(HtmlQueryTest, SearchesInsideAnElementOnly) {
    const HtmlDocument page = HtmlDocument::parse(PAGE);
    const auto other = page.first(HtmlQuery("div").id("other"));
    ASSERT_TRUE(other);
    EXPECT_EQ(textsOf(other->every(HtmlQuery("span").classToken("card"))), std::vector<std::string>{"ten"});
    // The element itself is not among its descendants.
    EXPECT_FALSE(other->first(HtmlQuery("div")));
}

TEST(HtmlDocumentTest, GivesAttributesAndTexts) {
    const HtmlDocument page = HtmlDocument::parse(PAGE);
    const auto link = page.first(HtmlQuery().attribute("data-id"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->tag(), "div");
    EXPECT_EQ(link->attribute("data-id"), "x1");
    EXPECT_EQ(link->attribute("href"), std::nullopt);
    // An attribute written without a value is present with an empty text, unlike the missing href
    // above, which gives nullopt.
    EXPECT_EQ(page.first(HtmlQuery("p"))->attribute("data-flag"), "");
    // Script text belongs to the page's text, and is not parsed as markup.
    EXPECT_NE(page.text().find("not markup"), std::string::npos);
    EXPECT_FALSE(page.first(HtmlQuery("div").classToken("x")));
}

TEST(HtmlDocumentTest, RecoversFromBrokenMarkup) {
    // The </div> comes while the p and the span are still open, the li elements have no list
    // around them, and </ul> closes nothing that was opened. The second li must end the first, or
    // the first text would run on into "next".
    const HtmlDocument page = HtmlDocument::parse(
        "<div class=a><p>open <span class=b>inner</div></span><li class=c>item<li class=c>next</ul>");
    EXPECT_EQ(page.first(HtmlQuery("span").classToken("b"))->text(), "inner");
    EXPECT_EQ(textsOf(page.every(HtmlQuery("li").classToken("c"))), (std::vector<std::string>{"item", "next"}));
}

TEST(HtmlDocumentTest, ElementsOutliveTheirDocument) {
    std::optional<HtmlElement> kept;
    {
        const HtmlDocument page = HtmlDocument::parse(PAGE);
        // The element has to keep the parsed tree alive by itself, since page is destroyed at the
        // end of this block, before the text is read.
        kept = page.first(HtmlQuery("div").id("other"));
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text(), "ten");
}

// What an element starts with: the text before its first element, the first
// element, or nothing; comments are skipped and entities decoded.
TEST(HtmlDocumentTest, FirstChildIsAnElementOrAText) {
    const HtmlDocument page = HtmlDocument::parse(
        "<p id=t>a &amp; b<b>bold</b></p><p id=e><a href=/n>next</a> after</p>"
        "<p id=c><!-- note --><i>it</i></p><p id=s> <a>spaced</a></p><p id=n></p>");
    // The result of first is dereferenced unchecked, so an id passed here must exist in the page
    // above.
    const auto childOf = [&](const char* id) { return page.first(HtmlQuery("p").id(id))->firstChild(); };

    // std::get throws when the variant holds the other type, so each of these lines checks the
    // kind of child as well as its content.
    EXPECT_EQ(std::get<std::string>(*childOf("t")), "a & b");
    EXPECT_EQ(std::get<HtmlElement>(*childOf("e")).attribute("href"), "/n");
    EXPECT_EQ(std::get<HtmlElement>(*childOf("c")).tag(), "i");
    // A blank before the element is a text child of its own.
    EXPECT_EQ(std::get<std::string>(*childOf("s")), " ");
    EXPECT_EQ(childOf("n"), std::nullopt);
}

TEST(HtmlDocumentTest, EmptyTextIsNoPage) { EXPECT_THROW(HtmlDocument::parse(""), std::exception); }

std::string shiftJisBytes(const std::string& text) {
    // Within JIS X 0208 the code page 932 bytes are the Shift_JIS bytes.
    return encodeCp932(text).value();
}

// The backslash and the tilde are there for a reason: strict Shift_JIS tables read bytes 5C and 7E
// as a yen sign and an overline, so a decoder using them would not give this text back.
const std::string JAPANESE_PAGE =
    "<html><head><meta charset=\"UTF-8\"></head><body><p class=\"t\">"
    "ご覧いただきありがとうございます。商品は丁寧に梱包して発送いたします。"
    "落札後は三日以内にお支払いをお願いします。ノークレーム・ノーリターンでお願いします。"
    "C:\\保管\\箱~</p></body></html>";

TEST(PageBodyTest, DecodesWithTheEncodingOfTheBytes) {
    // The meta tag claims UTF-8 either way; only the bytes count.
    EXPECT_EQ(decodePageBody(JAPANESE_PAGE), JAPANESE_PAGE);
    EXPECT_EQ(decodePageBody(shiftJisBytes(JAPANESE_PAGE)), JAPANESE_PAGE);
    // parsePage takes the raw bytes and decodes them itself, while parse above is given text that
    // is already UTF-8.
    const HtmlDocument page = HtmlDocument::parsePage(shiftJisBytes(JAPANESE_PAGE));
    EXPECT_NE(page.first(HtmlQuery("p"))->text().find("C:\\保管\\箱~"), std::string::npos);
}

TEST(PageBodyTest, ShiftJisPageWithMicrosoftCharactersStillDecodes) {
    // The circled digits and ㈱ lie outside JIS X 0208 but have codes in code page 932, so a
    // decoder limited to the standard set would fail on this page.
    const std::string text = JAPANESE_PAGE + "<p>①②③ 株式会社㈱</p>";
    EXPECT_EQ(decodePageBody(encodeCp932(text).value()), text);
}

TEST(PageBodyTest, DropsAByteOrderMark) { EXPECT_EQ(decodePageBody("\xEF\xBB\xBF" + JAPANESE_PAGE), JAPANESE_PAGE); }

TEST(PageBodyTest, UndecodableBytesAreAFailure) {
    EXPECT_THROW(decodePageBody(""), std::exception);
    // Detected as Shift_JIS, then broken by a lone lead byte at the end.
    EXPECT_THROW(decodePageBody(shiftJisBytes(JAPANESE_PAGE) + "\x81"), std::exception);
}

}  // namespace
}  // namespace torineo
