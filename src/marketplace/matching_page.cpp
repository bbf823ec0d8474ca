#include "marketplace/matching_page.h"

#include <array>

namespace torineo {

namespace {

// The marketplace's own class texts, in the order they are preferred.
constexpr std::array<std::string_view, 3> RESULT_LINK_CLASSES = {
    "a-size-base a-link-normal a-text-normal", "a-link-normal s-no-outline",
    "a-link-normal s-underline-text s-underline-link-text a-text-normal"};
constexpr std::array<std::string_view, 3> RESULT_TITLE_CLASSES = {"a-size-medium a-color-base a-text-normal",
                                                                  "a-size-base-plus a-color-base a-text-normal",
                                                                  "a-size-base a-color-base a-text-normal"};
constexpr std::string_view RESULT_BLOCK_CLASS = "sg-col-4-of";
constexpr std::string_view SPONSOR_LABEL_CLASS = "a-color-secondary";
constexpr std::string_view RESULT_IMAGE_CLASS = "s-image";
constexpr std::string_view NEXT_PAGE_CLASS = "a-last";

std::optional<HtmlElement> firstOfClasses(const HtmlElement& block, const char* tag,
                                          const std::array<std::string_view, 3>& classes) {
    for (std::string_view name : classes) {
        if (auto found = block.first(HtmlQuery(tag).classNamed(std::string(name)))) return found;
    }
    return std::nullopt;
}

// The text of an element's first child: the child's own text when it is an
// element; "" when there is no child.
std::string firstChildText(const HtmlElement& element) {
    const std::optional<HtmlChild> child = element.firstChild();
    if (!child) return "";
    if (const auto* inner = std::get_if<HtmlElement>(&*child)) return inner->text();
    return std::get<std::string>(*child);
}

// Only the first label counts: later ones belong to prices and delivery notes.
// The word must be the label's first child as a text of its own.
bool isSponsored(const HtmlElement& block) {
    const auto label = block.first(HtmlQuery("span").classNamed(std::string(SPONSOR_LABEL_CLASS)));
    if (!label) return false;
    const std::optional<HtmlChild> child = label->firstChild();
    const auto* word = child ? std::get_if<std::string>(&*child) : nullptr;
    return word && *word == AMAZON_SPONSOR;
}

ResultBlock readBlock(const HtmlElement& block) {
    ResultBlock result;
    result.sponsored = isSponsored(block);
    if (const auto image = block.first(HtmlQuery("img").classNamed(std::string(RESULT_IMAGE_CLASS)))) {
        result.hasImage = true;
        result.imageUrl = image->attribute("src");
    }
    if (const auto link = firstOfClasses(block, "a", RESULT_LINK_CLASSES)) result.link = link->attribute("href");
    if (const auto title = firstOfClasses(block, "span", RESULT_TITLE_CLASSES)) result.title = firstChildText(*title);
    return result;
}

// The last pagination entry starts with a link while there is a next page,
// and with plain text on the last page.
std::optional<std::string> nextLinkOf(const HtmlDocument& page) {
    const auto last = page.first(HtmlQuery("li").classNamed(std::string(NEXT_PAGE_CLASS)));
    if (!last) return std::nullopt;
    const std::optional<HtmlChild> child = last->firstChild();
    const auto* link = child ? std::get_if<HtmlElement>(&*child) : nullptr;
    if (!link) return std::nullopt;
    return link->attribute("href");
}

}  // namespace

ResultPage readResultPage(const HtmlDocument& page) {
    ResultPage result;
    result.noResults = page.text().find(AMAZON_NONE1) != std::string::npos;
    for (const HtmlElement& block : page.every(HtmlQuery("div").classContains(std::string(RESULT_BLOCK_CLASS)))) {
        result.blocks.push_back(readBlock(block));
    }
    result.nextLink = nextLinkOf(page);
    return result;
}

}  // namespace torineo
