#include "sites/driver_site.h"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "browserdriver/chrome_driver.h"
#include "core/process.h"
#include "marketplace/browser_versions.h"
#include "support/work_dir.h"

namespace torineo::test {

namespace {

constexpr const char* PACKAGED_DRIVER = "/usr/bin/chromedriver";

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
    for (const std::string& link : links) html += "<li><a href=\"" + link + "\">" + link + "</a>\n";
    return html + "</ul><p><a href=\"#top\">ページの先頭へ</a></p></body></html>\n";
}

std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string pattern = (std::filesystem::temp_directory_path() / "torineo-archive-XXXXXX").string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) throw std::runtime_error("cannot make a temporary file");
    ::close(descriptor);
    const std::filesystem::path file = pattern;
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) throw std::runtime_error("cannot make a zip archive");
    for (const auto& [name, bytes] : members) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + name + " to a zip archive");
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw std::runtime_error("cannot write a zip archive");
    }
    std::string bytes = readFileBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

std::string systemDriverBytes() { return readFileBytes(std::filesystem::canonical(PACKAGED_DRIVER)); }

std::string systemDriverVersion() {
    const std::optional<std::string> version = driverVersionIn(runCommand(PACKAGED_DRIVER, {"--version"}).output);
    if (!version) throw std::runtime_error("the system's driver names no version");
    return *version;
}

DriverSite::DriverSite() {
    server_.setConnections(Connections::OnePerRequest);
    httplib::Server& routes = server_.routes();
    routes.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        requested_.push_back(request.path);
        const auto file = files_.find(request.path);
        if (file == files_.end()) {
            response.status = 404;
            response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
            return;
        }
        const bool archive = request.path.ends_with(".zip");
        response.set_content(file->second, archive ? "application/zip" : "text/html; charset=utf-8");
    });
    server_.start();
}

std::string DriverSite::address() const { return server_.baseUrl(); }

std::string DriverSite::sitesIni() const {
    return "driver_download = " + address() + "\ndriver_index = " + address() + "\n";
}

void DriverSite::setDownloadPage(std::string html) { setFile(DRIVER_DOWNLOAD_PAGE_PATH, std::move(html)); }

void DriverSite::setIndexPage(std::string html) { setFile(DRIVER_INDEX_PAGE_PATH, std::move(html)); }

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

std::vector<std::string> DriverSite::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

}  // namespace torineo::test
