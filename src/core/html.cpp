/*
 * Parses page text into a libxml2 tree and runs searches over it. Page bytes are first decoded to
 * UTF-8, then the parser builds a tree that a shared pointer owns and frees with xmlFreeDoc. Each
 * element handed out pairs that shared pointer with a raw node pointer, so the node stays valid
 * while the element lives. A search on the document wraps the document node in an element and
 * searches that, so both kinds of search end in the same tree walk.
 */
#include "core/html.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <functional>
#include <mutex>

#include "core/failure.h"

namespace torineo {

namespace {

// Recover from broken markup, stay quiet about it, and never load anything
// the page points to. The text is already UTF-8, whatever the page declares.
constexpr int PARSE_OPTIONS =
    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;

// Copies a string that libxml2 allocated and then frees it; null gives an empty text. Pass only
// strings the caller owns: a pointer into the tree, such as a node's name, would be freed while
// the tree still uses it.
std::string takeXmlString(xmlChar* value) {
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Visits the elements under `parent` in document order until `visit` gives false.
// Iterative, so deeply nested pages cannot exhaust the stack.
void walkElements(xmlNode* parent, const std::function<bool(xmlNode*)>& visit) {
    xmlNode* node = parent->children;
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            if (!visit(node)) return;
            if (node->children) {
                node = node->children;
                continue;
            }
        }
        // Climbs until a node with a next sibling turns up. With b inside a, and c beside a, the
        // walk leaves b, climbs to a and goes on to c. Reaching the parent ends it, so the
        // parent's own siblings are not visited.
        while (!node->next) {
            node = node->parent;
            if (!node || node == parent) return;
        }
        node = node->next;
    }
}

}  // namespace

HtmlElement::HtmlElement(std::shared_ptr<_xmlDoc> document, _xmlNode* node)
    : document_(std::move(document)), node_(node) {}

std::string HtmlElement::tag() const { return reinterpret_cast<const char*>(node_->name); }

std::string HtmlElement::text() const { return takeXmlString(xmlNodeGetContent(node_)); }

std::optional<std::string> HtmlElement::attribute(std::string_view name) const {
    // libxml2 needs a zero-terminated name, which a string_view does not promise.
    const std::string key(name);
    // Looking up the attribute node first keeps an absent attribute (nullopt) apart from an empty
    // one.
    xmlAttr* found = xmlHasProp(node_, reinterpret_cast<const xmlChar*>(key.c_str()));
    if (!found) return std::nullopt;
    // An attribute written without a value reads as empty.
    return takeXmlString(xmlNodeListGetString(document_.get(), found->children, 1));
}

std::optional<HtmlChild> HtmlElement::firstChild() const {
    // Other node kinds are passed over, but a text made of blanks alone still counts as the first
    // child.
    for (xmlNode* node = node_->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) return HtmlChild(HtmlElement(document_, node));
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            return HtmlChild(takeXmlString(xmlNodeGetContent(node)));
        }
    }
    return std::nullopt;
}

std::optional<HtmlElement> HtmlElement::first(const HtmlQuery& query) const {
    std::optional<HtmlElement> match;
    walkElements(node_, [&](xmlNode* node) {
        HtmlElement candidate(document_, node);
        if (!query.matches(candidate)) return true;
        match = std::move(candidate);
        return false;
    });
    return match;
}

std::vector<HtmlElement> HtmlElement::every(const HtmlQuery& query) const {
    std::vector<HtmlElement> matches;
    walkElements(node_, [&](xmlNode* node) {
        HtmlElement candidate(document_, node);
        if (query.matches(candidate)) matches.push_back(std::move(candidate));
        return true;
    });
    return matches;
}

HtmlDocument::HtmlDocument(std::shared_ptr<_xmlDoc> document) : document_(std::move(document)) {}

HtmlDocument HtmlDocument::parse(std::string_view utf8Html) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    // The parser takes its length as an int, so a larger size would be changed by the cast below.
    if (utf8Html.size() > static_cast<std::size_t>(INT_MAX)) raiseFailure("the page is too large to parse");
    xmlDoc* parsed =
        htmlReadMemory(utf8Html.data(), static_cast<int>(utf8Html.size()), nullptr, "UTF-8", PARSE_OPTIONS);
    if (!parsed) raiseFailure("the page could not be parsed as HTML");
    return HtmlDocument(std::shared_ptr<_xmlDoc>(parsed, xmlFreeDoc));
}

HtmlDocument HtmlDocument::parsePage(std::string_view bytes) { return parse(decodePageBody(bytes)); }

std::string HtmlDocument::text() const {
    // The cast works because libxml2 gives documents and nodes the same leading fields, so its
    // general tree calls accept either.
    return takeXmlString(xmlNodeGetContent(reinterpret_cast<xmlNode*>(document_.get())));
}

// The document node heads the tree, so the root element itself can match.
std::optional<HtmlElement> HtmlDocument::first(const HtmlQuery& query) const {
    // The wrapper itself is not tested against the query, since the walk starts at its children.
    return HtmlElement(document_, reinterpret_cast<xmlNode*>(document_.get())).first(query);
}

std::vector<HtmlElement> HtmlDocument::every(const HtmlQuery& query) const {
    return HtmlElement(document_, reinterpret_cast<xmlNode*>(document_.get())).every(query);
}

}  // namespace torineo
