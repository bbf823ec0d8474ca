/*
 * Loads a whole settings folder through readDefFile and checks what reaches the Session, what is
 * logged and when loading stops. The options are read before the tables, and a failure there
 * leaves the tables empty. An absent file counts as empty settings, while a file that exists but
 * cannot be read or parsed fails the load. The first test also sends the loaded state through the
 * writers and compares the result with the shipped defaults.
 */
#include "settings/def_file.h"

#include <gtest/gtest.h>

#include "core/constants.h"
#include "settings/common_option.h"
#include "settings/session.h"
#include "settings/table_files.h"
#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::loggedMessages;
using test::readFileBytes;

// Climbs two levels from the fixture folder, so the test reads the real defaults and notices when
// they change.
const std::filesystem::path SHIPPED = std::filesystem::path(TORINEO_FIXTURES) / "../../defaults/defFolder";

std::filesystem::path settingsFile(std::string_view name) {
    return std::filesystem::u8path("defFolder/" + std::string(name));
}

class DefFile : public ::testing::Test {
protected:
    DefFile() { work.makeSettingsFolder(); }
    test::TempWorkDir work;
    Session session;
};

TEST_F(DefFile, ShippedDefaultsLoadWithoutAnEntryAndAreWrittenBackByteForByte) {
    // The target folder already exists, so the files go straight into it. Without the recursive
    // option, subfolders are not descended into.
    std::filesystem::copy(SHIPPED, "defFolder");
    ASSERT_FALSE(readDefFile(session).failed);
    EXPECT_TRUE(loggedMessages().empty());
    // Enough for the search tool's main window: comments, three days to ship, both price tables.
    EXPECT_EQ(session.stcOption.yahooComment.size(), 6u);
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{3, 4, 8}));
    EXPECT_FALSE(session.stcOption.priceTable.empty());
    EXPECT_FALSE(session.stcOption.defStopper.empty());
    EXPECT_EQ(session.stcOption.comdef.yahooExtractOrder, YAHOO_EXTRACT_ORDER_DEFINE[0]);
    EXPECT_EQ(session.stcBlackList3, ListTable{"海外"});

    const std::filesystem::path written = "written";
    // Moves the loaded copies aside so that the writers start with an empty folder. From here on
    // "written" holds the expected bytes and "defFolder" the output; without the move, a writer
    // that did nothing would still match.
    std::filesystem::rename("defFolder", written);
    work.makeSettingsFolder();
    ASSERT_FALSE(writeCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    ASSERT_FALSE(writeListTable(BLACKLIST1_NAME, session.stcBlackList1).failed);
    ASSERT_FALSE(writeListTable(BLACKLIST2_NAME, session.stcBlackList2).failed);
    ASSERT_FALSE(writeListTable(BLACKLIST3_NAME, session.stcBlackList3).failed);
    ASSERT_FALSE(writeListTable(DESKEYWORD_NAME, session.stcDesKeyword).failed);
    // The two ID tables are not plain lists, so their entries are handed over through entries(),
    // which has to keep the order of the file for the bytes to match.
    ASSERT_FALSE(writeListTable(AUCTIONID_NAME, session.stcAuctionIdTable.entries()).failed);
    ASSERT_FALSE(writeListTable(ASIN_NAME, session.stcAsinTable.entries()).failed);
    std::size_t files = 0;
    for (const auto& shipped : std::filesystem::directory_iterator(written)) {
        ++files;
        EXPECT_EQ(readFileBytes("defFolder" / shipped.path().filename()), readFileBytes(shipped.path()))
            << shipped.path().filename();
    }
    // One options file and six tables. Without this count, an empty folder would pass, as the loop
    // would compare nothing.
    EXPECT_EQ(files, 7u);
}

// An absent file is a normal first start: no failure, no log entry, just empty values.
TEST_F(DefFile, NoSettingsFilesLoadAsEmptyOptionsAndTables) {
    ASSERT_FALSE(readDefFile(session).failed);
    EXPECT_TRUE(session.stcOption.yahooComment.empty());
    EXPECT_TRUE(session.stcBlackList1.empty());
    EXPECT_TRUE(session.stcAuctionIdTable.entries().empty());
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(DefFile, FailedOptionsStopTheLoadBeforeTheTables) {
    // "none" is not a number, so the options fail to parse. Both table files below are readable,
    // so their tables can stay empty only because the load stopped before them.
    test::writeFileBytes(settingsFile(COMMON_NAME), "<ヤフオク停止商品数>\r\n\tnone\r\n");
    test::writeFileBytes(settingsFile(BLACKLIST1_NAME), "word\r\n");
    test::writeFileBytes(settingsFile(AUCTIONID_NAME), "x1\r\n");
    EXPECT_TRUE(readDefFile(session).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー"}));
    EXPECT_TRUE(session.stcBlackList1.empty());
    EXPECT_TRUE(session.stcAuctionIdTable.entries().empty());
}

// A folder where a settings file should be is an unreadable file, never an
// empty table: with an empty auction-ID table every auction taken up could
// be listed again.
class FolderInPlace : public DefFile, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(FolderInPlace, StopsTheLoadWithOneEntry) {
    // Gives a folder the name of the settings file: the path exists, but opening it as a file
    // cannot work.
    std::filesystem::create_directory(settingsFile(GetParam()));
    EXPECT_TRUE(readDefFile(session).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー"}));
    // The log has to name the file at fault, since the message alone is the same for each of the
    // seven.
    EXPECT_NE(readFileBytes("logFolder/errFile.csv").find(std::string(GetParam())), std::string::npos);
}

// Test names may hold only letters, digits and underscores, so the cases are named by index, File0
// to File6, instead of by file name.
INSTANTIATE_TEST_SUITE_P(EverySettingsFile, FolderInPlace,
                         ::testing::Values(COMMON_NAME, BLACKLIST1_NAME, BLACKLIST2_NAME, BLACKLIST3_NAME,
                                           DESKEYWORD_NAME, AUCTIONID_NAME, ASIN_NAME),
                         [](const auto& info) { return "File" + std::to_string(info.index); });

}  // namespace
}  // namespace torineo
