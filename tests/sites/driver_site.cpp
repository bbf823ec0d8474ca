/*
 * Builds HTML pages and zip archives in memory and serves whatever a test registers from a local
 * HTTP server. One handler answers every GET by looking up the path: a redirect comes first, then
 * a file, else 404. The setters fill the tables that the handler reads while serving, so both
 * sides take the same mutex. The page and archive builders don't touch the server; their results
 * go in through setFile or its wrappers, and an archive can be altered before that.
 */
#include "sites/driver_site.h"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "browser/browser_versions.h"
#include "browserdriver/chrome_driver.h"
#include "core/process.h"
#include "support/work_dir.h"

namespace torineo::test {

namespace {

constexpr const char* PACKAGED_DRIVER = "/usr/bin/chromedriver";
// A Unix file mode: the symbolic link type (0120000) with permissions 0777. Zip keeps the mode in
// the upper 16 bits of the external attributes, hence the shift in zipArchiveOf.
constexpr zip_uint32_t UNIX_SYMLINK = 0120777;

// Where the zip headers keep what the tampering below changes: the first
// member's local header starts the archive; the end of the central directory
// says where that directory, and so the first member's entry, starts.
constexpr std::size_t LOCAL_SIZE = 22;
constexpr std::size_t LOCAL_NAME_LENGTH = 26;
constexpr std::size_t LOCAL_EXTRA_LENGTH = 28;
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
// Counted from the start of a central directory entry, while DIRECTORY_OFFSET counts from the end
// record that END_OF_DIRECTORY marks.
constexpr std::size_t CENTRAL_SIZE = 24;
constexpr std::size_t DIRECTORY_OFFSET = 16;
constexpr const char* END_OF_DIRECTORY = "PK\x05\x06";

// Goes from the highest byte down, so the bytes 34 12 with width 2 give 0x12 and then 0x1234. The
// cast keeps bytes above 0x7f from being sign-extended, and at() throws if the archive is too
// short.
std::size_t littleEndian(const std::string& bytes, std::size_t at, int width) {
    std::size_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// Overwrites exactly four bytes, lowest first, so the archive keeps its length and the offsets in
// its headers stay valid.
void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i) & 0xff);
}

// row.ok decides both the class and the status cell, so the two always agree. The texts go in
// unescaped and must not contain HTML's special characters.
std::string indexRow(const DriverIndexRow& row) {
    return std::string("<tr class=\"") + (row.ok ? "status-ok" : "status-not-ok") + "\"><th><code>" + row.binary +
           "</code><th><code>" + row.platform + "</code><td><code>" + row.url + "</code><td><code>" +
           (row.ok ? "200" : "404") + "</code>\n";
}

std::string channelSection(const std::string& id, const std::string& name, bool ok, const std::string& version,
                           const std::vector<DriverIndexRow>& rows) {
    std::string html = "<section id=\"" + id + "\" class=\"" + (ok ? "status-ok" : "status-not-ok") +
                       "\"><h2><a href=\"#" + id + "\">" + name + "</a></h2>\n<p>Version: <code>" + version +
                       "</code> (<code>r1217362</code>)\n"
                       "<div class=\"table-wrapper\"><table><thead><tr><th>Binary<th>Platform<th>URL<th>HTTP "
                       "status</thead>\n<tbody>\n";
    for (const DriverIndexRow& row : rows) html += indexRow(row);
    return html + "</table></div></section>\n";
}

}  // namespace

// The summary table names the stable version as available whatever stableSection and stableOk say;
// those two change only the section below it. The beta version is higher than a stable one such as
// 121.0.6167.85, so taking the highest number on the page would give beta.
std::string driverIndexHtml(const DriverIndexPage& page) {
    const std::string beta = "999.0.1.2";
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><meta charset="utf-8"><title>Chrome for Testing availability</title>
<style>.status-ok { color: green; } .status-not-ok { color: red; }</style>
<h1>Chrome for Testing availability</h1>
<p>This page lists the latest available cross-platform Chrome for Testing versions. <a href="known-good-versions.json">JSON</a>
<table><thead><tr><th>Channel<th>Version<th>Revision<th>Status</thead>
<tbody>
<tr class="status-ok"><th scope="row"><a href="#stable">Stable</a><td><code>)" +
                       page.stableVersion + R"(</code><td><code>1217362</code><td>✅
<tr class="status-ok"><th scope="row"><a href="#beta">Beta</a><td><code>)" +
                       beta + "</code><td><code>1222000</code><td>✅\n</table>\n";
    if (page.stableSection)
        html += channelSection("stable", "Stable", page.stableOk, page.stableVersion, page.stableRows);
    html += channelSection("beta", "Beta", true, beta,
                           {{"chromedriver", "linux64", "https://storage.example/beta/chromedriver-linux64.zip"},
                            {"chromedriver", "win32", "https://storage.example/beta/chromedriver-win32.zip"}});
    return html + "<footer>Chrome for Testing</footer>\n</html>\n";
}

std::string driverDownloadHtml(const std::vector<std::string>& links) {
    std::string html = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>ChromeDriver V115以降 ダウンロード</title></head>
<body><a name="top"></a><nav><a href="/">ホーム</a> | <a href="/ChromeDriverV114.html">V114以前</a></nav>
<h1>ChromeDriver V115以降</h1><p>お使いのChromeのバージョンに合わせてダウンロードして下さい。</p>
<ul>
<li><a href="/files/mac/V120/chromedriver_mac64.zip">mac64</a>
)";
    // The address is also the link's text. These links follow the fixed mac64 entry, so the first
    // archive on the page is not one of the caller's.
    for (const std::string& link : links) html += "<li><a href=\"" + link + "\">" + link + "</a>\n";
    return html + "</ul><p><a href=\"#top\">ページの先頭へ</a></p></body></html>\n";
}

std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::vector<ZipMember> plain;
    for (const auto& [name, bytes] : members) plain.push_back({name, bytes});
    return zipArchiveOf(plain);
}

// libzip writes to a path here, so the archive is made in a temporary file, read back and removed.
std::string zipArchiveOf(const std::vector<ZipMember>& members) {
    std::string pattern = (std::filesystem::temp_directory_path() / "torineo-archive-XXXXXX").string();
    // mkstemp replaces the X's in pattern and creates the file, which reserves the name. libzip
    // opens it by path, so the descriptor can be closed at once.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) throw std::runtime_error("cannot make a temporary file");
    ::close(descriptor);
    const std::filesystem::path file = pattern;
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) throw std::runtime_error("cannot make a zip archive");
    for (const ZipMember& member : members) {
        // The final 0 leaves the bytes with the caller: libzip neither copies nor frees them, so
        // members must stay alive and unchanged until zip_close has read them.
        zip_source_t* source = zip_source_buffer(zip, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(zip, member.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        const auto index64 = static_cast<zip_uint64_t>(index);
        // A failed add gives index -1, and testing that first keeps the converted index from
        // reaching the two calls after it.
        if (index < 0 || (member.stored && zip_set_file_compression(zip, index64, ZIP_CM_STORE, 0) != 0) ||
            (member.symlink &&
             zip_file_set_external_attributes(zip, index64, 0, ZIP_OPSYS_UNIX, UNIX_SYMLINK << 16) != 0)) {
            // A successful add hands the source to the archive, and zip_discard frees it from
            // there. Only a source that was not added is freed here.
            if (index < 0) zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + member.name + " to a zip archive");
        }
    }
    // The members are compressed and written only now, so the file can't be read earlier. A failed
    // close leaves the archive open, which is why it still has to be discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw std::runtime_error("cannot write a zip archive");
    }
    std::string bytes = readFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// The data follows the 30 fixed bytes, the name and the extra field: a 12-character name without
// extra field puts it at 42. Flipping one bit always yields a different byte. The first member
// must not be empty, or the byte would belong to the next header.
std::string withFirstMemberByteChanged(std::string archive) {
    const std::size_t data =
        LOCAL_HEADER_SIZE + littleEndian(archive, LOCAL_NAME_LENGTH, 2) + littleEndian(archive, LOCAL_EXTRA_LENGTH, 2);
    archive.at(data) = static_cast<char>(archive.at(data) ^ 0x01);
    return archive;
}

// The size stands in both the local header and the central directory entry, and both are set so
// that they agree. The data and the compressed size stay as they were.
std::string withFirstMemberDeclaring(std::string archive, std::uint32_t size) {
    putLittleEndian(archive, LOCAL_SIZE, size);
    // Searched from the back, since the record closes the archive and the same four bytes could
    // also occur in a member's data.
    const std::size_t end = archive.rfind(END_OF_DIRECTORY);
    if (end == std::string::npos) throw std::runtime_error("no end of the central directory");
    putLittleEndian(archive, littleEndian(archive, end + DIRECTORY_OFFSET, 4) + CENTRAL_SIZE, size);
    return archive;
}

std::string systemDriverBytes() { return readFileBytes(std::filesystem::canonical(PACKAGED_DRIVER)); }

std::string systemDriverVersion() {
    const std::optional<std::string> version = driverVersionIn(runCommand(PACKAGED_DRIVER, {"--version"}).output);
    if (!version) throw std::runtime_error("the system's driver names no version");
    return *version;
}

// The handler is registered before the server starts, so no request can arrive without it. server_
// is the last member and is therefore destroyed before the tables and the mutex that the handler
// uses.
DriverSite::DriverSite() {
    server_.setConnections(Connections::OnePerRequest);
    httplib::Server& routes = server_.routes();
    routes.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Recorded before any lookup, so redirected and missing paths are listed too.
        requested_.push_back(request.path);
        if (const auto redirect = redirects_.find(request.path); redirect != redirects_.end()) {
            response.set_redirect(redirect->second);
            return;
        }
        const auto file = files_.find(request.path);
        if (file == files_.end()) {
            response.status = 404;
            response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
            return;
        }
        const bool archive = request.path.ends_with(".zip");
        const char* type = archive ? "application/zip" : "text/html; charset=utf-8";
        const auto trickle = trickles_.find(request.path);
        if (trickle == trickles_.end()) {
            response.set_content(file->second, type);
            return;
        }
        // The provider runs after the handler has returned and released the mutex, so it owns a
        // copy of the bytes; a later setFile does not change a download under way. Three bytes at
        // 100 ms take about 300 ms, and the call at offset 3 ends the response.
        response.set_chunked_content_provider(
            type, [bytes = file->second, interval = trickle->second](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= bytes.size()) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(interval);
                return sink.write(bytes.data() + offset, 1);
            });
    });
    server_.start();
}

std::string DriverSite::address() const { return server_.baseUrl(); }

std::string DriverSite::sitesIni() const {
    return "driver_download = " + address() + "\ndriver_index = " + address() + "\n";
}

void DriverSite::setDownloadPage(std::string html) { setFile(DRIVER_DOWNLOAD_PAGE_PATH, std::move(html)); }

void DriverSite::setIndexPage(std::string html) { setFile(DRIVER_INDEX_PAGE_PATH, std::move(html)); }

// Doesn't lock, because setFile does so further down and the mutex is not recursive. An archive
// address reads like /dl/121.0.6167.85/win32/chromedriver-win32.zip; a test that needs the archive
// adds it with setFile.
void DriverSite::setStable(const std::string& version) {
    std::vector<DriverIndexRow> rows;
    for (const char* platform : {"linux64", "mac-x64", "win32", "win64"}) {
        rows.push_back({"chromedriver", platform,
                        address() + "/dl/" + version + "/" + platform + "/chromedriver-" + platform + ".zip"});
    }
    setIndexPage(driverIndexHtml({version, rows}));
}

void DriverSite::setFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
}

void DriverSite::removeFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

void DriverSite::setRedirect(const std::string& path, std::string location) {
    std::lock_guard lock(mutex_);
    redirects_[path] = std::move(location);
}

// Has an effect only while a file is set at path, and stays in force when that file is replaced.
void DriverSite::setTrickle(const std::string& path, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    trickles_[path] = interval;
}

std::vector<std::string> DriverSite::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

}  // namespace torineo::test
