/*
 * Collects search conditions and tests them against an element's tag and attributes. The builder
 * methods append to one list and return the query itself, so calls can be chained; matching only
 * reads that list and needs every condition to hold. Tag and attribute names are lower-cased on
 * the way in because they are compared exactly later, while attribute values keep their case.
 */
#include <algorithm>
#include <cctype>

#include "core/html.h"

namespace torineo {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// HTML separates class names with ASCII white space only.
bool isClassSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Compares whole names: in "item sold-out" the name "item" is found but "sold" is not. An empty
// name matches nothing, since empty stretches are skipped.
bool hasClassToken(std::string_view classes, std::string_view name) {
    std::size_t pos = 0;
    while (pos < classes.size()) {
        while (pos < classes.size() && isClassSeparator(classes[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < classes.size() && !isClassSeparator(classes[pos])) ++pos;
        if (pos > start && classes.substr(start, pos - start) == name) return true;
    }
    return false;
}

}  // namespace

HtmlQuery::HtmlQuery(std::string tag) : tag_(lowerAscii(std::move(tag))) {}

HtmlQuery& HtmlQuery::id(std::string value) { return attribute("id", std::move(value)); }

HtmlQuery& HtmlQuery::attribute(std::string name) {
    conditions_.push_back({Test::AttributePresent, lowerAscii(std::move(name)), {}});
    return *this;
}

HtmlQuery& HtmlQuery::attribute(std::string name, std::string value) {
    conditions_.push_back({Test::AttributeEquals, lowerAscii(std::move(name)), std::move(value)});
    return *this;
}

HtmlQuery& HtmlQuery::classEquals(std::string text) {
    conditions_.push_back({Test::ClassEquals, "class", std::move(text)});
    return *this;
}

HtmlQuery& HtmlQuery::classToken(std::string name) {
    conditions_.push_back({Test::ClassToken, "class", std::move(name)});
    return *this;
}

HtmlQuery& HtmlQuery::classContains(std::string text) {
    conditions_.push_back({Test::ClassContains, "class", std::move(text)});
    return *this;
}

HtmlQuery& HtmlQuery::classNamed(std::string text) {
    // For example, "a b" matches only a class attribute of exactly "a b", while "a" also matches
    // "b a".
    const bool severalClasses = std::any_of(text.begin(), text.end(), isClassSeparator);
    return severalClasses ? classEquals(std::move(text)) : classToken(std::move(text));
}

bool HtmlQuery::matches(const HtmlElement& element) const {
    if (!tag_.empty() && element.tag() != tag_) return false;
    return std::all_of(conditions_.begin(), conditions_.end(), [&](const Condition& condition) {
        const std::optional<std::string> value = element.attribute(condition.name);
        // An absent attribute fails every kind of test, even a comparison with an empty value.
        if (!value) return false;
        switch (condition.test) {
            case Test::AttributePresent:
                return true;
            case Test::AttributeEquals:
            case Test::ClassEquals:
                return *value == condition.value;
            case Test::ClassToken:
                return hasClassToken(*value, condition.value);
            case Test::ClassContains:
                return value->find(condition.value) != std::string::npos;
        }
        return false;
    });
}

}  // namespace torineo
