// A whole run of the search tool through its real main window: the terms and
// conditions typed as a user types them, "抽出" pressed, the sample run
// collected from the simulated auction site and matched over real Chromium
// against the simulated marketplace.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <regex>

#include "core/site_addresses.h"
#include "core/text_codec.h"
#include "runfiles/csv_records.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/sample_run.h"
#include "support/logged_messages.h"
#include "support/qt_test_app.h"
#include "support/qt_user_script.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::child;
using test::UserScript;

// Replaces what a condition box holds, key by key.
UserScript::Step setCondition(const char* name, const QString& value) {
    return test::check([name, value](QWidget& window) {
        auto& box = child<QLineEdit>(window, name);
        box.selectAll();
        QTest::keyClicks(&box, value);
    });
}

// "status|auction ID|remark" of every row of the search result file.
std::vector<std::string> resultRowsWithRemarks() {
    std::vector<std::string> rows;
    const std::vector<CsvRecord> records =
        readCsvRecords(test::readFileBytes(fs::u8path("resultsFolder/検索結果.csv")));
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string>& fields = records[i].fields;
        rows.push_back(fields[0] + "|" + fields[20] + "|" + fields.back());
    }
    return rows;
}

// The SKU of every listed row: the first field that holds one.
std::vector<std::string> skusIn(const std::string& listingFile) {
    std::vector<std::string> skus;
    const std::regex sku("(^|\t)(ANY_[^\t]+)");
    std::smatch found;
    std::string::size_type start = 0;
    while (start < listingFile.size()) {
        std::string::size_type end = listingFile.find("\r\n", start);
        if (end == std::string::npos) end = listingFile.size();
        const std::string line = listingFile.substr(start, end - start);
        if (std::regex_search(line, found, sku)) skus.push_back(found[2]);
        start = end + 2;
    }
    return skus;
}

class SearchRunThroughTheWindow : public ::testing::Test {
protected:
    SearchRunThroughTheWindow() {
        test::prepareSampleRunFolder(work.path(), sites);
        loadSiteAddresses();
    }

    test::TempWorkDir work;
    Session session;
    test::ScopedQtUi qtUi;
    test::SampleRunSites sites;
};

TEST_F(SearchRunThroughTheWindow, TypedTermsAndConditionsGiveTheListingFiles) {
    ASSERT_FALSE(readDefFile(session).failed);
    // Conditions the window does not show: small batches, no waits.
    session.stcOption.amazonTempFileNum = 2;
    session.stcOption.networkErrRetryCount = 1;
    session.stcOption.networkErrRetryTime = 0;
    // The window must take these over: with three pages or no lowest price
    // the run would differ.
    session.stcOption.comdef.yahooEndPageNum = 3;
    session.stcOption.comdef.yahooMinPrice = 0;

    QStringList termsShownAfterTheRun;
    QString minPriceShownAfterTheRun;
    UserScript script({
        setCondition("endPage", "1"),
        setCondition("minPrice", "1000"),
        test::typeTerm(QString::fromStdString(test::SAMPLE_RUN_TERMS[0])),
        test::typeTerm(QString::fromStdString(test::SAMPLE_RUN_TERMS[1])),
        test::click("extractButton"),
        test::confirm(),
        test::check([&](QWidget& window) {
            auto& table = child<QTableWidget>(window, "termTable");
            for (int row = 0; row < table.rowCount(); ++row) termsShownAfterTheRun << table.item(row, 0)->text();
            minPriceShownAfterTheRun = child<QLineEdit>(window, "minPrice").text();
            window.findChild<QAction*>("quitAction")->trigger();
        }),
    });

    const SearchToolResult result = searchToolMain(session);

    ASSERT_FALSE(result.failed) << ::testing::PrintToString(test::loggedMessages());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.messages, QStringList{"処理が終了しました。"});
    EXPECT_EQ(termsShownAfterTheRun, (QStringList{"yamada", "カメラ"}));
    EXPECT_EQ(minPriceShownAfterTheRun, "1000");
    EXPECT_TRUE(test::loggedMessages().empty());

    EXPECT_EQ(resultRowsWithRemarks(), (std::vector<std::string>{
                                           "7|y1|画像一致率が指定値を超えました。",
                                           "|y2|",
                                           "|y3|",
                                           "22||ヤフオク価格がヤフオク最低出品価格未満でした。",
                                           "|k1|",
                                           "19|k2|オークションIDが既に出品されています。",
                                       }));
    const test::RunOutput output = test::runOutputIn(work.path());
    const std::vector<std::string> listed{"ANY_y2", "ANY_y3", "ANY_k1"};
    EXPECT_EQ(skusIn(output.newListing), listed);
    EXPECT_EQ(skusIn(output.priceRule), listed);
    // Each item at 1,000 yen with the shipped price table and stoppers.
    std::string priceRows;
    for (const std::string& sku : listed) {
        priceRows += sku + "\t1800\t2400\tJP\tJPY\tCARTBOX\tSTART\t\r\n";
    }
    EXPECT_TRUE(output.priceRule.ends_with(priceRows)) << output.priceRule;
    EXPECT_EQ(output.auctionIds, "k2\r\ny2\r\ny3\r\nk1\r\n");
    EXPECT_FALSE(fs::exists("tempFolder"));
    EXPECT_FALSE(fs::exists("picFolder"));
    // The conditions typed are the ones kept for the next start.
    EXPECT_NE(decodeWithEncoding(test::readFileBytes(fs::u8path("defFolder/共通定義.txt")), "cp932")
                  .find("<ヤフオク最低出品価格>\r\n\t1000\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace torineo
