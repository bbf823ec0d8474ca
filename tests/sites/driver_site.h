#pragma once
// The two driver sites on 127.0.0.1, served by one server: the driver
// maker's download page (archive links among ordinary page noise), the
// browser vendor's driver index page (a summary table and one section per
// channel, with the classes, ids and "code" cells the program reads), and
// zip archives made in the test.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/local_server.h"

namespace torineo::test {

// One row of a channel's table on the index page.
struct DriverIndexRow {
    std::string binary;  // "chromedriver", "chrome", ...
    std::string platform;
    std::string url;
    bool ok = true;  // the row's class: "status-ok", else "status-not-ok"
};

struct DriverIndexPage {
    std::string stableVersion;  // e.g. "121.0.6167.85"
    std::vector<DriverIndexRow> stableRows;
    bool stableSection = true;
    bool stableOk = true;  // the section's class: "status-ok", else "status-not-ok"
};

// The index page; a beta channel with its own rows comes after the stable one.
std::string driverIndexHtml(const DriverIndexPage& page);

// The maker's download page with these link addresses in page order, among
// other links and an anchor without an address.
std::string driverDownloadHtml(const std::vector<std::string>& links);

// A zip archive holding these members (name, bytes), in order.
std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& members);

struct ZipMember {
    std::string name;
    std::string bytes;
    bool stored = false;   // kept as it is, not compressed: its bytes lie in the archive unchanged
    bool symlink = false;  // a symbolic link whose target is `bytes`
};
std::string zipArchiveOf(const std::vector<ZipMember>& members);

// The archive with one byte of its first member's (stored) data changed, its
// checksum left as it was.
std::string withFirstMemberByteChanged(std::string archive);
// The archive whose headers declare `size` bytes for the first member's content.
std::string withFirstMemberDeclaring(std::string archive, std::uint32_t size);

// The bytes and the version ("156.0.8078.149") of the system's packaged
// driver (Debian's chromium-driver).
std::string systemDriverBytes();
std::string systemDriverVersion();

class DriverSite {
public:
    DriverSite();

    // "http://127.0.0.1:PORT", without a trailing "/".
    std::string address() const;
    // The lines of a sites.ini that point the program at this site for both pages.
    std::string sitesIni() const;

    void setDownloadPage(std::string html);
    void setIndexPage(std::string html);
    // An index page whose stable driver is `version`, on every platform; the
    // archives are not served.
    void setStable(const std::string& version);
    // Serves `bytes` at `path` (e.g. "/files/V120/chromedriver_linux64.zip").
    void setFile(const std::string& path, std::string bytes);
    // From now on `path` answers 404.
    void removeFile(const std::string& path);
    // `path` answers with a redirect to `location`.
    void setRedirect(const std::string& path, std::string location);
    // The file at `path` goes out one byte every `interval`.
    void setTrickle(const std::string& path, std::chrono::milliseconds interval);
    // The paths asked for, in order, served or not.
    std::vector<std::string> requested() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> redirects_;
    std::map<std::string, std::chrono::milliseconds> trickles_;
    std::vector<std::string> requested_;
    LocalServer server_;
};

}  // namespace torineo::test
