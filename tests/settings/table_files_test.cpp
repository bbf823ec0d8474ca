/*
 * These tests run the settings tables through real files: bytes or a fixture are put at the path
 * from settingsFile, read into the session, and the resulting table is compared entry by entry.
 * The saving tests go the other way and compare the bytes of the file, since reading back alone
 * would not show which encoding was written. Several tests also look at the log, because a failure
 * can be reported by the returned result with or without a message.
 */
#include "settings/table_files.h"

#include <gtest/gtest.h>

#include "core/constants.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::fixturePath;
using test::loggedMessages;
using test::readFileBytes;

// The path is relative to the current directory, and u8path takes the name as UTF-8 whatever
// narrow encoding the platform uses.
std::filesystem::path settingsFile(std::string_view name) {
    return std::filesystem::u8path("defFolder/" + std::string(name));
}

// Googletest builds a new fixture object for each test, so the folder and the session start
// afresh. The settings folder is made in the constructor because copying or writing a file does
// not create its parent folder.
class TableFiles : public ::testing::Test {
protected:
    TableFiles() { work.makeSettingsFolder(); }
    // copy_file without options refuses to overwrite, so one test can use a given table name for a
    // fixture only once.
    void useFixture(const std::string& fixture, std::string_view name) {
        std::filesystem::copy_file(fixturePath("settings/" + fixture), settingsFile(name));
    }
    test::TempWorkDir work;
    Session session;
};

TEST_F(TableFiles, ListTableKeepsTrimmedLinesWhoseWordsAreNew) {
    useFixture("list_table_odd.txt", BLACKLIST1_NAME);
    ASSERT_FALSE(readListTable(1, session).failed);
    // "訳あり" stays although the earlier "訳あり 品" contains it, and "JUNK", "junk" and the full-width
    // form count as three different entries.
    EXPECT_EQ(session.stcBlackList1,
              (ListTable{"ジャンク", "部品取り", "訳あり 品", "訳あり", "JUNK", "junk", "ＪＵＮＫ"}));
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(TableFiles, EachListKindFillsItsOwnTable) {
    const std::vector<std::pair<std::string_view, ListTable*>> kinds = {{BLACKLIST1_NAME, &session.stcBlackList1},
                                                                        {BLACKLIST2_NAME, &session.stcBlackList2},
                                                                        {BLACKLIST3_NAME, &session.stcBlackList3},
                                                                        {DESKEYWORD_NAME, &session.stcDesKeyword}};
    // Each file holds its own name as its only entry, and all four exist before the first read.
    // Reading the wrong file would therefore succeed with the wrong name instead of looking like a
    // missing file.
    for (const auto& [name, table] : kinds) test::writeFileBytes(settingsFile(name), std::string(name) + "\r\n");
    for (int kind = 1; kind <= 4; ++kind) {
        ASSERT_FALSE(readListTable(kind, session).failed);
        // Kinds count from 1 and the vector from 0, so kind 3 is checked against kinds[2], the
        // third blacklist.
        const auto& [name, table] = kinds[static_cast<std::size_t>(kind - 1)];
        EXPECT_EQ(*table, ListTable{std::string(name)});
    }
}

TEST_F(TableFiles, NotepadFileWithAByteOrderMarkReadsItsFirstEntryClean) {
    useFixture("list_table_notepad.txt", BLACKLIST3_NAME);
    ASSERT_FALSE(readListTable(3, session).failed);
    // A byte order mark left in the text would stick to the first entry and make this comparison
    // fail.
    EXPECT_EQ(session.stcBlackList3, (ListTable{"発送元 海外", "沖縄県", "한국"}));
}

TEST_F(TableFiles, IdTableDropsOnlyExactRepeatsAndKeepsListAndSetInStep) {
    useFixture("dist_table_odd.txt", AUCTIONID_NAME);
    ASSERT_FALSE(readDistTable(1, session).failed);
    // Case matters and a shared beginning is no repeat: "x123", "X123" and "x123 y" all stay.
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"x123", "X123", "b456", "x123 y"}));
    EXPECT_TRUE(session.stcAuctionIdTable.contains("b456"));
    test::writeFileBytes(settingsFile(ASIN_NAME), "B000000001\r\nB000000001\r\n");
    ASSERT_FALSE(readDistTable(2, session).failed);
    EXPECT_EQ(session.stcAsinTable.entries(), std::vector<std::string>{"B000000001"});
}

TEST_F(TableFiles, EmptyBlankOrMissingFilesLeaveEmptyTables) {
    // The two tables without a file start out filled, so the test shows that reading a missing
    // file clears old entries and does not merely leave the table alone.
    session.stcBlackList2 = {"old"};
    session.stcAsinTable.add("old");
    test::writeFileBytes(settingsFile(BLACKLIST1_NAME), "");
    // Blanks, an empty line and an ideographic space in cp932.
    test::writeFileBytes(settingsFile(AUCTIONID_NAME), "  \r\n\r\n\x81\x40\t\r\n");
    EXPECT_FALSE(readListTable(1, session).failed);
    EXPECT_FALSE(readListTable(2, session).failed);
    EXPECT_FALSE(readDistTable(1, session).failed);
    EXPECT_FALSE(readDistTable(2, session).failed);
    EXPECT_TRUE(session.stcBlackList1.empty());
    EXPECT_TRUE(session.stcBlackList2.empty());
    EXPECT_TRUE(session.stcAuctionIdTable.entries().empty());
    EXPECT_TRUE(session.stcAsinTable.entries().empty());
    // An empty entry list does not prove that the lookup was cleared too, so it is asked
    // separately.
    EXPECT_FALSE(session.stcAsinTable.contains("old"));
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(TableFiles, KindsOutsideTheRangeFailWithoutALogEntry) {
    // List kinds run from 1 to 4 and ID kinds from 1 to 2; the values here lie just outside those
    // ranges.
    EXPECT_TRUE(readListTable(0, session).failed);
    EXPECT_TRUE(readListTable(5, session).failed);
    EXPECT_TRUE(readDistTable(3, session).failed);
    EXPECT_TRUE(loggedMessages().empty());
}

TEST_F(TableFiles, SavedEntriesAreCp932LinesAndEntriesWithLineBreaksStayOneLine) {
    // The circled digits exist in code page 932 but not in plain JIS X 0208. The trailing blank
    // and the line break test what is lost on the way: reading back gives "部品取り" and "一行目 二行目".
    const ListTable entries{"ジャンク", "部品取り ", "①②", "一行目\r\n二行目"};
    ASSERT_FALSE(writeListTable(BLACKLIST1_NAME, entries).failed);
    EXPECT_EQ(readFileBytes(settingsFile(BLACKLIST1_NAME)),
              readFileBytes(fixturePath("settings/list_table_written.txt")));
    ASSERT_FALSE(readListTable(1, session).failed);
    EXPECT_EQ(session.stcBlackList1, (ListTable{"ジャンク", "部品取り", "①②", "一行目 二行目"}));
}

TEST_F(TableFiles, CarriageReturnInsideALineReadsAsTheBlankItIsSavedAs) {
    // Only "\r\n" ends a line here. The first line "a\rb" becomes "a b"; in the second, "\rc\r",
    // the blanks fall at the ends and are trimmed, leaving "c".
    test::writeFileBytes(settingsFile(BLACKLIST1_NAME), "a\rb\r\n\rc\r\r\n");
    test::writeFileBytes(settingsFile(AUCTIONID_NAME), "x1\rx2\r\n");
    ASSERT_FALSE(readListTable(1, session).failed);
    ASSERT_FALSE(readDistTable(1, session).failed);
    EXPECT_EQ(session.stcBlackList1, (ListTable{"a b", "c"}));
    EXPECT_EQ(session.stcAuctionIdTable.entries(), std::vector<std::string>{"x1 x2"});

    // A second round of saving and reading must change nothing more.
    ASSERT_FALSE(writeListTable(BLACKLIST1_NAME, session.stcBlackList1).failed);
    ASSERT_FALSE(readListTable(1, session).failed);
    EXPECT_EQ(session.stcBlackList1, (ListTable{"a b", "c"}));
}

TEST_F(TableFiles, EntriesWithoutACp932FormAreSavedAsUtf8AndReadBack) {
    ASSERT_FALSE(writeListTable(BLACKLIST2_NAME, {"seller🍣", "판매자", "出品者"}).failed);
    // The escape \xBF ends before "s" because that is no hexadecimal digit; an entry starting with
    // a to f would be drawn into the escape.
    EXPECT_TRUE(readFileBytes(settingsFile(BLACKLIST2_NAME)).starts_with("\xEF\xBB\xBFseller"));
    ASSERT_FALSE(readListTable(2, session).failed);
    EXPECT_EQ(session.stcBlackList2, (ListTable{"seller🍣", "판매자", "出品者"}));
}

TEST_F(TableFiles, SavingAnEmptyListLeavesAnEmptyFile) {
    // Starting from a file with content shows that saving an empty list replaces the old lines.
    test::writeFileBytes(settingsFile(ASIN_NAME), "B000000001\r\n");
    ASSERT_FALSE(writeListTable(ASIN_NAME, {}).failed);
    EXPECT_EQ(readFileBytes(settingsFile(ASIN_NAME)), "");
}

// This is a plain TEST because the TableFiles fixture would create the very folder that has to be
// absent.
TEST(TableFilesWithoutFolder, SavingIntoAMissingSettingsFolderFailsWithCode91) {
    test::TempWorkDir work;
    EXPECT_TRUE(writeListTable(ASIN_NAME, {"B000000001"}).failed);
    EXPECT_EQ(loggedMessages(), (std::vector<std::string>{"その他のエラー"}));
}

}  // namespace
}  // namespace torineo
