#pragma once
// What the driver pages say: the archive links of the maker's download page
// and the stable driver of the browser vendor's driver index page.

#include <optional>
#include <string>

#include "core/html.h"

namespace torineo {

// "V" and the major version of a full version text ("120.0.6099.109" ->
// "V120"), or nothing when the text does not start with a number.
std::optional<std::string> versionFolderOf(const std::string& version);

// Whether a name is a version folder name: "V" and digits only, so that it
// can never lead out of the store.
bool isVersionFolderName(const std::string& name);

// The version folder of an archive link whose address (split at "/", the
// scheme counting as the first field) has the version folder name as its
// sixth field, e.g. "https://host/files/driver/V120/chromedriver_win32.zip".
std::optional<std::string> versionFolderOfLink(const std::string& address);

struct StableDriver {
    std::string version;                 // "V120"
    std::optional<std::string> address;  // absent: no driver for this platform in the stable section
};

// Reads the driver index page: the first text "Stable", the next table cell
// and its first "code" for the version; the stable section (class
// "status-ok", else "status-not-ok", with the id "stable") and in it the
// first "status-ok" row of "chromedriver" for `platform`. Throws Failure when
// the version or the section is missing.
StableDriver stableDriverIn(const HtmlDocument& page, const std::string& platform);

}  // namespace torineo
