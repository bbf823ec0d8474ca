#pragma once
// HTML pages as a searchable tree (libxml2's HTML parser, with recovery and
// without network access). Elements are found by tag, id, attribute and class
// with a query; "first" gives the first match in document order, "every" all
// of them. An element keeps its document alive, so it may outlive the
// HtmlDocument it came from.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace torineo {

class HtmlElement;
// A child node: an element, or a text with its entities decoded.
using HtmlChild = std::variant<HtmlElement, std::string>;

// What an element must match; every condition given must hold.
class HtmlQuery {
public:
    // Elements of this tag (compared without case); "" matches every tag.
    explicit HtmlQuery(std::string tag = "");

    HtmlQuery& id(std::string value);
    // The attribute is present, with any value.
    HtmlQuery& attribute(std::string name);
    HtmlQuery& attribute(std::string name, std::string value);
    // The whole class attribute equals the text.
    HtmlQuery& classEquals(std::string text);
    // One of the element's classes is this name.
    HtmlQuery& classToken(std::string name);
    // The class attribute contains the text anywhere.
    HtmlQuery& classContains(std::string text);
    // The site's own class texts: one holding blanks must equal the whole
    // attribute, a single class name may sit among others.
    HtmlQuery& classNamed(std::string text);

    bool matches(const HtmlElement& element) const;

private:
    enum class Test { AttributePresent, AttributeEquals, ClassEquals, ClassToken, ClassContains };
    struct Condition {
        Test test;
        std::string name;
        std::string value;
    };
    std::string tag_;
    std::vector<Condition> conditions_;
};

class HtmlElement {
public:
    // Lower-case tag name.
    std::string tag() const;
    // Every text inside the element, in document order, with entities decoded.
    std::string text() const;
    std::optional<std::string> attribute(std::string_view name) const;
    // The first element or text directly inside the element (comments do not
    // count); nullopt when it is empty.
    std::optional<HtmlChild> firstChild() const;

    // Searches the descendants of the element.
    std::optional<HtmlElement> first(const HtmlQuery& query) const;
    std::vector<HtmlElement> every(const HtmlQuery& query) const;

private:
    friend class HtmlDocument;
    HtmlElement(std::shared_ptr<_xmlDoc> document, _xmlNode* node);

    std::shared_ptr<_xmlDoc> document_;
    _xmlNode* node_;
};

class HtmlDocument {
public:
    // Parses UTF-8 text. Throws when no tree can be made of it (an empty text).
    static HtmlDocument parse(std::string_view utf8Html);
    // Decodes a page body as bytes (decodePageBody) and parses it.
    static HtmlDocument parsePage(std::string_view bytes);

    // Every text of the page in document order.
    std::string text() const;

    // Searches the whole page.
    std::optional<HtmlElement> first(const HtmlQuery& query) const;
    std::vector<HtmlElement> every(const HtmlQuery& query) const;

private:
    explicit HtmlDocument(std::shared_ptr<_xmlDoc> document);

    std::shared_ptr<_xmlDoc> document_;
};

// The text of a page body, decoded with the encoding that the detector names
// from the bytes themselves (whatever a header or a meta tag declares).
// Throws when the detector names none or the bytes do not decode.
std::string decodePageBody(std::string_view bytes);

}  // namespace torineo
