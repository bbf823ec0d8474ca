/*
 * Tests the reading of a listing report at two levels. The ListingReport tests hand decoded text
 * straight to inventRecordsOf and compare the parsed rows, while the ReportLoad tests write bytes
 * to a file, choose it in the scripted dialog and go through InventRun::loadReport, which adds
 * decoding, logging and the remembered folder. Most refusals are tested by loading a good report
 * first, because a failed load must leave the earlier listings in the run.
 */
#include "inventory/invent_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/text_codec.h"
#include "inventory/invent_run.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// Only the report's own columns, so that expected rows stay short and compare as a whole.
struct Listing {
    std::string sku;
    std::string asin;
    ReportValue price;
    ReportValue quantity;
    bool operator==(const Listing&) const = default;
};

// Also checks on the way that parsing has decided nothing: a status, shipping days, result or
// remark set here fails the calling test.
std::vector<Listing> listingsOf(const std::vector<inventURL_Ty>& records) {
    std::vector<Listing> listings;
    for (const inventURL_Ty& record : records) {
        EXPECT_FALSE(record.status || record.daysToShip || record.result || record.remark);
        listings.push_back({record.sku, record.asin, record.price, record.entry});
    }
    return listings;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// GoogleTest finds this by argument lookup and uses it in failure messages. A number and a text of
// the same digits print alike, so two rows that look equal may still differ in kind.
void PrintTo(const Listing& listing, std::ostream* out) {
    *out << listing.sku << "|" << listing.asin << "|" << reportValueText(listing.price) << "|"
         << reportValueText(listing.quantity);
}

TEST(ListingReport, ColumnsAndValues) {
    const struct {
        std::string name;
        std::vector<std::string> lines;
        // A value becomes a number only if it consists of digits and fits 64 bits. Full-width １５００
        // gives 1500 and 9223372036854775807 is still a number, but "1,500", "1500.0", " 2", an
        // empty field and twenty digits stay text exactly as written.
        std::vector<Listing> listings;
    } cases[] = {
        {"columns in any order with others between",
         {"数量\t商品名\t価格\tX\t商品ID\t出品者SKU", "0\tカメラ\t1500\t-\tB01\tANY_x1"},
         {{"ANY_x1", "B01", 1500LL, 0LL}}},
        {"only digits make an integer",
         {"出品者SKU\tASIN\t価格\t数量", "a\tb\t1,500\t1", "c\td\t1500.0\t", "e\tf\t１５００\t 2"},
         {{"a", "b", std::string("1,500"), 1LL},
          {"c", "d", std::string("1500.0"), std::string()},
          {"e", "f", 1500LL, std::string(" 2")}}},
        {"commas and quotes stay inside a field",
         {"出品者SKU\tASIN\t価格\t数量", "\"a,b\"\tx\"y\t100\t1"},
         {{"\"a,b\"", "x\"y", 100LL, 1LL}}},
        {"the right-most of ASIN and 商品ID wins",
         {"ASIN\t出品者SKU\t商品ID\t価格\t数量", "Z1\ts\tB1\t1\t1"},
         {{"s", "B1", 1LL, 1LL}}},
        {"blank lines are skipped", {"出品者SKU\tASIN\t価格\t数量", "", "s\tB\t1\t1", "   "}, {{"s", "B", 1LL, 1LL}}},
        {"a header line only", {"出品者SKU\tASIN\t価格\t数量"}, {}},
        {"numbers past 64 bits stay text",
         {"出品者SKU\tASIN\t価格\t数量", "s\tB\t12345678901234567890\t99999999999999999999",
          "t\tC\t9223372036854775807\t１２３４５６７８９０１２３４５６７８９０"},
         {{"s", "B", std::string("12345678901234567890"), std::string("99999999999999999999")},
          {"t", "C", 9223372036854775807LL, std::string("１２３４５６７８９０１２３４５６７８９０")}}},
        {"a line of ideographic spaces is blank",
         {"出品者SKU\tASIN\t価格\t数量", "\u3000\u3000", "s\tB\t1\t1", "\u3000 \t"},
         {{"s", "B", 1LL, 1LL}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InventReportResult result = inventRecordsOf(joined(c.lines), "report.txt");
        ASSERT_FALSE(result.failed);
        ASSERT_TRUE(result.records);
        EXPECT_EQ(listingsOf(*result.records), c.listings);
    }
}

TEST(ListingReport, EveryLineEnd) {
    const std::vector<Listing> expected{{"a", "B1", 1LL, 0LL}, {"b", "B2", 2LL, 1LL}};
    // The end is doubled between the two listings, so a blank line in the middle is tried with
    // each style, including a lone CR.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        const std::string text = "出品者SKU\tASIN\t価格\t数量" + end + "a\tB1\t1\t0" + end + end + "b\tB2\t2\t1" + end;
        const InventReportResult result = inventRecordsOf(text, "report.txt");
        ASSERT_TRUE(result.records);
        EXPECT_EQ(listingsOf(*result.records), expected);
    }
}

class ReportLoad : public ::testing::Test {
protected:
    // Loads `bytes` through the dialog into `run`.
    InventLoadResult load(const std::string& bytes) {
        // The same file is overwritten on every call and the run is kept, so a second load in a
        // test shows what replaces or survives the first.
        test::writeFileBytes("report.txt", bytes);
        scripted.ui.chosenFiles = {(fs::current_path() / "report.txt").generic_string()};
        return run.loadReport(folder);
    }

    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    std::string folder = "./";
    InventRun run;
};

TEST_F(ReportLoad, OpensTheDialogInTheLastFolderAndKeepsTheNewOne) {
    // The folder need not exist: the scripted dialog only records what it was opened with.
    // loadReport then changes this variable to the folder of the chosen file, with a slash at its
    // end.
    folder = "/somewhere/";
    const InventLoadResult result = load("\xEF\xBB\xBF出品者SKU\tASIN\t価格\t数量\r\nANY_x1\tB1\t100\t0\r\n");
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.loaded);
    const auto dialogs = scripted.ui.shownOf("openfile");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "出品レポートファイルの取得");
    EXPECT_EQ(dialogs[0].text, "/somewhere/");
    EXPECT_EQ(folder, fs::current_path().generic_string() + "/");
    // The byte-order mark is no part of the first column's name.
    ASSERT_EQ(run.records().size(), 1u);
    // A mark left on the heading would hide the 出品者SKU column, and the load would fail as it does
    // for a missing column.
    EXPECT_EQ(run.records()[0].sku, "ANY_x1");
}

TEST_F(ReportLoad, NoFileChosenEmptiesTheList) {
    ASSERT_TRUE(load("出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n").loaded);
    // With no file to choose, the dialog gives none. That counts as a successful load of an empty
    // list, unlike a failed load, which keeps the old one.
    scripted.ui.chosenFiles.clear();
    const InventLoadResult result = run.loadReport(folder);
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.loaded);
    EXPECT_TRUE(run.records().empty());
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(ReportLoad, ReportThatCannotBeReadKeepsTheListingsShown) {
    ASSERT_TRUE(load("出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n").loaded);
    const std::string path = (fs::current_path() / "report.txt").generic_string();
    const struct {
        std::string name;
        std::string bytes;
        std::string logged;
    } cases[] = {
        {"undecodable", test::undecodableBytes(),
         "出品レポートファイル(" + path + ")の指定が間違っています。正しく設定して下さい。"},
        {"missing column", "出品者SKU\tASIN\t価格\n",
         "出品レポートファイル(" + path + ")の指定が間違っています。正しく設定して下さい。"},
        {"short line", "出品者SKU\tASIN\t価格\t数量\nANY_x2\tB2\t100\t0\nANY_x3\tB3\n", "その他のエラー"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log so that the comparison below sees this case's message alone.
        fs::remove_all("logFolder");
        const InventLoadResult result = load(c.bytes);
        EXPECT_TRUE(result.failed);
        EXPECT_FALSE(result.loaded);
        // Loading is all or nothing. In the short line case ANY_x2 is a whole row ahead of the
        // broken one, yet the list still holds ANY_x1 from the first load.
        ASSERT_EQ(run.records().size(), 1u);
        EXPECT_EQ(run.records()[0].sku, "ANY_x1");
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{c.logged});
    }
}

TEST_F(ReportLoad, EveryEncodingAndByteOrderMark) {
    // ㈱ and ① are in cp932 but not in plain Shift_JIS, so a decoder for the narrower set would
    // fail here. The price has twenty digits and therefore stays text.
    const std::string report = "出品者SKU\tASIN\t価格\t数量\r\n㈱①\tB1\t12345678901234567890\t0\r\n";
    const std::vector<Listing> expected{{"㈱①", "B1", std::string("12345678901234567890"), 0LL}};
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", report},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + report},
        {"cp932", *encodeCp932(report)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InventLoadResult result = load(c.bytes);
        EXPECT_FALSE(result.failed);
        EXPECT_EQ(listingsOf(run.records()), expected);
    }
    EXPECT_TRUE(test::loggedMessages().empty());
}

TEST_F(ReportLoad, FolderOrOversizedFileIsRefusedByName) {
    ASSERT_TRUE(load("出品者SKU\tASIN\t価格\t数量\nANY_x1\tB1\t100\t0\n").loaded);
    fs::create_directory("reports");
    // Sparse: it takes no room on the disk.
    test::writeFileBytes("big.txt", "");
    // 256 x 1048576 + 1 = 268435457 bytes, one more than 256 MiB and the number expected in the
    // trace below.
    fs::resize_file("big.txt", (std::uintmax_t{256} << 20) + 1);
    const struct {
        std::string name;
        std::string trace;
    } cases[] = {{"reports", "is a folder"}, {"big.txt", "holds 268435457 bytes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("logFolder");
        const std::string path = (fs::current_path() / c.name).generic_string();
        scripted.ui.chosenFiles = {path};
        // A value of its own, to show that a refused choice does not become the remembered folder.
        folder = "/before/";
        const InventLoadResult result = run.loadReport(folder);
        EXPECT_TRUE(result.failed);
        EXPECT_FALSE(result.loaded);
        EXPECT_EQ(folder, "/before/");
        ASSERT_EQ(run.records().size(), 1u);
        EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"出品レポートファイル(" + path +
                                                                   ")の指定が間違っています。正しく設定して下さい。"});
        // The logged message is the same for both cases; the actual reason stands beside the path
        // in the log file.
        const std::string log = test::readFileBytes("logFolder/errFile.csv");
        EXPECT_NE(log.find(path + " " + c.trace), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace torineo
