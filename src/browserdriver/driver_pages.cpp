#include "browserdriver/driver_pages.h"

#include <algorithm>
#include <cctype>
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

// The "code" text of the first table cell that follows the first "Stable"
// text in document order.
std::string stableVersionText(const HtmlDocument& page) {
    const std::vector<HtmlElement> elements = page.every(HtmlQuery());
    std::size_t next = elements.size();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].text() != STABLE_TEXT) continue;
        // Its own descendants come right after it in document order.
        next = i + 1 + elements[i].every(HtmlQuery()).size();
        break;
    }
    if (next > elements.size()) raiseFailure("the driver index page has no \"Stable\" text");
    for (std::size_t i = next; i < elements.size(); ++i) {
        if (elements[i].tag() != "td") continue;
        const std::optional<HtmlElement> code = elements[i].first(HtmlQuery("code"));
        if (!code) raiseFailure("the cell after \"Stable\" holds no version");
        return code->text();
    }
    raiseFailure("no table cell follows \"Stable\" on the driver index page");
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
