/*
 * Keeps one set of site addresses for the process and reads it from the settings file when first
 * needed. readSitesFile() starts from the built-in addresses and replaces those that have a usable
 * line. Loading, setting and forgetting all act on the same optional, which has no locking of its
 * own.
 */
#include "core/site_addresses.h"

#include <map>
#include <optional>
#include <regex>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/trim.h"

namespace torineo {

namespace {

// Empty means that the next siteAddresses() call reads the file.
std::optional<SiteAddresses> addressesInForce;

std::string withoutTrailingSlash(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    return address;
}

// Only a web site's root: no other scheme (a file or ftp address would have
// the program read local files), no user, path or query.
bool isSiteRoot(const std::string& address) {
    static const std::regex root(R"(https?://([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?)",
                                 std::regex::icase);
    std::smatch parts;
    if (!std::regex_match(address, parts, root)) return false;
    // Group 3 holds the colon and the port, so ":8080" gives 8080. The pattern admits five digits
    // at most, which stoi can hold, but 70000 has to be refused here.
    return !parts[3].matched || std::stoi(parts[3].str().substr(1)) <= 65535;
}

SiteAddresses readSitesFile() {
    SiteAddresses addresses;
    const std::map<std::string, std::string SiteAddresses::*> names = {
        {"auction", &SiteAddresses::auction},
        {"auction_item", &SiteAddresses::auctionItem},
        {"marketplace", &SiteAddresses::marketplace},
        {"driver_index", &SiteAddresses::driverIndex},
        {"driver_download", &SiteAddresses::driverDownload},
    };
    const auto [failed, exists, text] = openReadFile(fromPath(workPath(DEF_FOLDER, SITES_FILE_NAME)));
    if (failed) raiseFailure("cannot read " + shownName(DEF_FOLDER, SITES_FILE_NAME));
    if (!exists) return addresses;
    if (!text) raiseFailure(shownName(DEF_FOLDER, SITES_FILE_NAME) + ": unknown text encoding");
    int lineNumber = 0;
    for (const std::string& rawLine : splitLines(withoutByteOrderMark(*text))) {
        ++lineNumber;
        const std::string line = trimBlanks(rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        const auto equals = line.find('=');
        // Without an equals sign the lookup is skipped and the line fails like an unknown name, so
        // equals is a real position further down.
        const auto name = equals == std::string::npos ? names.end() : names.find(trimBlanks(line.substr(0, equals)));
        if (name == names.end()) raiseFailure(shownName(DEF_FOLDER, SITES_FILE_NAME) + ": cannot use line: " + line);
        const std::string address = withoutTrailingSlash(trimBlanks(line.substr(equals + 1)));
        // The driver sites may be left empty: that site is then not used.
        const bool mayBeEmpty = name->first.starts_with("driver_");
        if (!(address.empty() && mayBeEmpty) && !isSiteRoot(address)) {
            // The built-in address stays: the program still works, and the log says why the line was left out.
            outputErrorLog(91,
                           shownName(DEF_FOLDER, SITES_FILE_NAME) + " " + std::to_string(lineNumber) +
                               "行目: " + std::string(SITE_ADDRESS_REFUSED) + ": " + line,
                           std::nullopt);
            continue;
        }
        // The map gives a pointer to the member to set; when a name occurs twice, the later usable
        // line wins.
        addresses.*(name->second) = address;
    }
    return addresses;
}

}  // namespace

// The reference points into addressesInForce: a later load or set changes what it shows, and
// forgetSiteAddresses() ends its life.
const SiteAddresses& siteAddresses() {
    if (!addressesInForce) loadSiteAddresses();
    return *addressesInForce;
}

void setSiteAddresses(const SiteAddresses& addresses) { addressesInForce = addresses; }

// The file is read completely before the assignment, so a throw leaves the previous addresses in
// force.
void loadSiteAddresses() { addressesInForce = readSitesFile(); }

void forgetSiteAddresses() { addressesInForce.reset(); }

}  // namespace torineo
