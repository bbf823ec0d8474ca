#include "core/site_addresses.h"

#include <map>
#include <optional>

#include "core/constants.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/text_file.h"
#include "core/trim.h"

namespace torineo {

namespace {

std::optional<SiteAddresses> addressesInForce;

std::string withoutTrailingSlash(std::string address) {
    while (address.ends_with('/')) address.pop_back();
    return address;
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
    for (const std::string& rawLine : splitLines(withoutByteOrderMark(*text))) {
        const std::string line = trimBlanks(rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        const auto equals = line.find('=');
        const auto name = equals == std::string::npos ? names.end() : names.find(trimBlanks(line.substr(0, equals)));
        if (name == names.end()) raiseFailure(shownName(DEF_FOLDER, SITES_FILE_NAME) + ": cannot use line: " + line);
        addresses.*(name->second) = withoutTrailingSlash(trimBlanks(line.substr(equals + 1)));
    }
    return addresses;
}

}  // namespace

const SiteAddresses& siteAddresses() {
    if (!addressesInForce) loadSiteAddresses();
    return *addressesInForce;
}

void setSiteAddresses(const SiteAddresses& addresses) { addressesInForce = addresses; }

void loadSiteAddresses() { addressesInForce = readSitesFile(); }

}  // namespace torineo
