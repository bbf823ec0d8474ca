/*
 * Sets up the simulated sites and the working folder for one sample run, and collects what the run
 * leaves behind. The constructor fills the auction and marketplace sites with matching data, and
 * prepareSampleRunFolder writes their addresses into the folder's settings. The sites must
 * therefore exist first and stay alive while the program runs. Afterwards runOutputIn reads the
 * results back into one value that tests can compare.
 */
#include "sites/sample_run.h"

#include "runfiles/csv_records.h"
#include "sites/png_image.h"
#include "support/work_dir.h"

namespace torineo::test {

namespace fs = std::filesystem;

namespace {

// Serves a 400x400 JPEG of the numbered scene under the item's ID and makes it the item's only
// picture. The scene number decides which marketplace images match it.
void addItem(AuctionSite& auction, AuctionItem item, unsigned scene) {
    const std::string path = "/img/" + item.auctionId + ".jpg";
    auction.addFile(path, makeJpeg(400, 400, drawn(productScene(scene), 400, 400)), "image/jpeg");
    item.pictures = {auction.siteUrl() + path};
    auction.addItem(std::move(item));
}

std::vector<std::string> resultRows(const fs::path& folder) {
    std::vector<std::string> rows;
    const fs::path file = folder / fs::u8path("resultsFolder/検索結果.csv");
    if (!fs::exists(file)) return rows;
    const std::vector<CsvRecord> records = readCsvRecords(readFileBytes(file));
    // Starts at 1 to skip the heading row. Fields 0 and 20 give entries such as "7:y1".
    for (std::size_t i = 1; i < records.size(); ++i) rows.push_back(records[i].fields[0] + ":" + records[i].fields[20]);
    return rows;
}

// The one file in `folder` whose name starts with `stem`, or "" when none.
std::string fileStartingWith(const fs::path& folder, const std::string& stem) {
    // Iterating a missing folder would throw, so a run that wrote nothing yields an empty text
    // instead.
    if (!fs::exists(folder)) return "";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(stem)) return readFileBytes(entry.path());
    }
    return "";
}

}  // namespace

SampleRunSites::SampleRunSites(Connections connections) : auction(connections), marketplace(connections) {
    driver.setStable(systemDriverVersion());
    auction.addSeller({.id = "yamada"});
    auction.addSeller({.id = "suzuki"});
    addItem(auction, {.auctionId = "y1", .sellerId = "yamada", .title = "ノートパソコン 一"}, 1);
    addItem(auction, {.auctionId = "y2", .sellerId = "yamada", .title = "ノートパソコン 二"}, 2);
    addItem(auction, {.auctionId = "y3", .sellerId = "yamada", .title = "ノートパソコン 三"}, 3);
    addItem(auction, {.auctionId = "y4", .sellerId = "yamada", .title = "ノートパソコン 四", .currentPrice = 500}, 4);
    addItem(auction, {.auctionId = "k1", .sellerId = "suzuki", .title = "デジタルカメラ"}, 5);
    addItem(auction, {.auctionId = "k2", .sellerId = "suzuki", .title = "フィルムカメラ"}, 6);

    const std::string copy = "/images/I/copy.png";
    // Scene 1 again, as for y1, but at another size and in another format, so the match lies in
    // the picture and not in the bytes.
    marketplace.setImage(copy, makePng(600, 600, drawn(productScene(1), 600, 600)));
    const std::string other = "/images/I/other.jpg";
    // No item uses scene 40, so this image matches none of them.
    marketplace.setImage(other, makeJpeg(300, 300, drawn(productScene(40), 300, 300)));
    // The keywords equal the titles of y1 to y3 and must change with them. The other items get no
    // pages, so searches for their titles find nothing.
    marketplace.setResults("ノートパソコン 一", {{{.title = "同じ", .link = "/dp/B0SAME0001", .imagePath = copy}}});
    marketplace.setResults("ノートパソコン 二", {{{.title = "別物", .link = "/dp/B0OTHER001", .imagePath = other}}});
    marketplace.setResults("ノートパソコン 三", {{{.title = "別物", .link = "/dp/B0OTHER002", .imagePath = other},
                                                  {.title = "別物2", .link = "/dp/B0OTHER003", .imagePath = other}}});
}

std::string SampleRunSites::sitesIni() const {
    return "auction = " + auction.siteUrl() + "\nauction_item = " + auction.itemHostUrl() +
           "\nmarketplace = " + marketplace.address() + "\ndriver_index = " + driver.address() + "\n";
}

void prepareSampleRunFolder(const fs::path& folder, const SampleRunSites& sites) {
    fs::create_directories(folder / "driver");
    // Expects a fresh folder: without an overwrite option the copy fails on files that already
    // exist. For the same reason it has to come before the tables below are written.
    fs::copy(fs::path(TORINEO_FIXTURES) / "../../defaults/defFolder", folder / "defFolder");
    fs::create_symlink("/usr/bin/chromedriver", folder / "driver/chromedriver");
    for (const char* table :
         {"ブラックリスト1.txt", "ブラックリスト2.txt", "ブラックリスト3.txt", "除外キーワード.txt"}) {
        writeFileBytes(folder / "defFolder" / fs::u8path(table), "");
    }
    writeFileBytes(folder / fs::u8path("defFolder/オークションID.txt"), "k2\r\n");
    writeFileBytes(folder / "defFolder/sites.ini", sites.sitesIni());
}

RunOutput runOutputIn(const fs::path& folder) {
    // Missing result, listing or price files become empty values, so such a run can still be
    // compared.
    return {resultRows(folder), fileStartingWith(folder / "resultsFolder", "Amazon新規_"),
            fileStartingWith(folder / "priceFolder", "価格改定_"),
            readFileBytes(folder / fs::u8path("defFolder/オークションID.txt"))};
}

}  // namespace torineo::test
