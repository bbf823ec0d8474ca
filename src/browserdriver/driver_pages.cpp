#include "browserdriver/driver_pages.h"

#include <algorithm>
#include <cctype>
#include <variant>
#include <vector>

#include "core/failure.h"

namespace torineo {

namespace {

constexpr const char* STABLE_TEXT = "Stable";
constexpr const char* STABLE_SECTION_ID = "stable";
constexpr const char* DRIVER_BINARY = "chromedriver";

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The element whose first text is exactly "Stable" (comments aside).
bool startsWithStable(const HtmlElement& element) {
    const std::optional<HtmlChild> first = element.firstChild();
    const std::string* text = first ? std::get_if<std::string>(&*first) : nullptr;
    return text != nullptr && *text == STABLE_TEXT;
}

// The "code" text of the first table cell that follows the first "Stable"
// text in document order. One walk over the page's elements, each looked at
// once, so that a deep page costs no more than a flat one of its size.
std::string stableVersionText(const HtmlDocument& page) {
    const std::vector<HtmlElement> elements = page.every(HtmlQuery());
    const auto stable = std::find_if(elements.begin(), elements.end(), startsWithStable);
    if (stable == elements.end()) raiseFailure("the driver index page has no \"Stable\" text");
    // The text is its element's first child: what follows in document order starts with the element's own.
    const auto cell = std::find_if(stable + 1, elements.end(), [](const HtmlElement& e) { return e.tag() == "td"; });
    if (cell == elements.end()) raiseFailure("no table cell follows \"Stable\" on the driver index page");
    const std::optional<HtmlElement> code = cell->first(HtmlQuery("code"));
    if (!code) raiseFailure("the cell after \"Stable\" holds no version");
    return code->text();
}

std::optional<HtmlElement> stableSection(const HtmlDocument& page) {
    for (const char* status : {"status-ok", "status-not-ok"}) {
        if (auto section = page.first(HtmlQuery().classToken(status).id(STABLE_SECTION_ID))) return section;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> versionFolderOf(const std::string& version) {
    const std::string major = version.substr(0, version.find('.'));
    if (!allDigits(major)) return std::nullopt;
    return "V" + major;
}

bool isVersionFolderName(const std::string& name) { return name.starts_with('V') && allDigits(name.substr(1)); }

std::optional<std::string> versionFolderOfLink(const std::string& address) {
    std::size_t start = 0;
    for (int field = 1; field < 6; ++field) {
        start = address.find('/', start);
        if (start == std::string::npos) return std::nullopt;
        ++start;
    }
    const std::string sixth = address.substr(start, address.find('/', start) - start);
    if (!isVersionFolderName(sixth)) return std::nullopt;
    return sixth;
}

StableDriver stableDriverIn(const HtmlDocument& page, const std::string& platform) {
    const std::string versionText = stableVersionText(page);
    const std::optional<std::string> version = versionFolderOf(versionText);
    if (!version) raiseFailure("the stable version is not a version number: " + versionText);
    const std::optional<HtmlElement> section = stableSection(page);
    if (!section) raiseFailure("the driver index page has no stable section");
    for (const HtmlElement& row : section->every(HtmlQuery("tr").classToken("status-ok"))) {
        const std::vector<HtmlElement> codes = row.every(HtmlQuery("code"));
        if (codes.size() >= 3 && codes[0].text() == DRIVER_BINARY && codes[1].text() == platform) {
            return {*version, codes[2].text()};
        }
    }
    return {*version, std::nullopt};
}

}  // namespace torineo
