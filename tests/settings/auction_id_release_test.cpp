/*
 * Checks which auction IDs leave the table when items are dropped, and what then reaches the saved
 * file. Each test starts from a table of a1 to d4, describes items by status and ID alone, calls a
 * release or save function, and compares the table in memory or the bytes on disk. The file holds
 * one ID per line in table order, each ended by CRLF.
 */
#include "settings/auction_id_release.h"

#include <gtest/gtest.h>

#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

searchResult_Ty itemWith(std::optional<int> status, std::optional<std::string> auctionId) {
    searchResult_Ty item;
    item.status = status;
    item.yahooAuctionId = std::move(auctionId);
    return item;
}

std::filesystem::path auctionIdFile() { return std::filesystem::u8path("defFolder/オークションID.txt"); }

class AuctionIdRelease : public ::testing::Test {
protected:
    AuctionIdRelease() {
        work.makeSettingsFolder();
        for (const char* id : {"a1", "b2", "c3", "d4"}) session.stcAuctionIdTable.add(id);
    }
    test::TempWorkDir work;
    Session session;
    std::vector<searchResult_Ty> items;
    test::ScopedScriptedUi scripted;
};

// Status 7 with an ID the table holds returns true and removes it. The other four calls return
// false and must change nothing, so a1, c3 and d4 stay in their old order.
TEST_F(AuctionIdRelease, OnlyDroppedItemsGiveTheirIdsBack) {
    EXPECT_TRUE(releaseDroppedAuctionId(itemWith(7, "b2"), session.stcAuctionIdTable));
    EXPECT_FALSE(releaseDroppedAuctionId(itemWith(std::nullopt, "c3"),
                                         session.stcAuctionIdTable));                     // a candidate or listed item
    EXPECT_FALSE(releaseDroppedAuctionId(itemWith(7, "zz"), session.stcAuctionIdTable));  // not in the table
    EXPECT_FALSE(
        releaseDroppedAuctionId(itemWith(19, "a1"), session.stcAuctionIdTable));  // an earlier listing's ID stays
    EXPECT_FALSE(releaseDroppedAuctionId(itemWith(24, std::nullopt), session.stcAuctionIdTable));
    EXPECT_EQ(session.stcAuctionIdTable.entries(), (std::vector<std::string>{"a1", "c3", "d4"}));
    EXPECT_FALSE(session.stcAuctionIdTable.contains("b2"));
    EXPECT_TRUE(session.stcAuctionIdTable.contains("a1"));
}

TEST_F(AuctionIdRelease, InitAuctionIdSavesTheTableWhenItChanged) {
    items = {itemWith(7, "d4"), itemWith(std::nullopt, "a1"), itemWith(19, "b2")};
    ASSERT_FALSE(initAuctionId(items, 3, session.stcAuctionIdTable).failed);
    EXPECT_EQ(test::readFileBytes(auctionIdFile()), "a1\r\nb2\r\nc3\r\n");
}

TEST_F(AuctionIdRelease, InitAuctionIdLeavesTheFileAloneWithoutDroppedIds) {
    items = {itemWith(std::nullopt, "a1"), itemWith(7, "unknown")};
    ASSERT_FALSE(initAuctionId(items, 0, session.stcAuctionIdTable).failed);
    EXPECT_FALSE(std::filesystem::exists(auctionIdFile()));
}

// Candidates past the written rows keep their IDs in memory only, so that a
// run killed before their batch leaves no ID nobody can account for.
TEST_F(AuctionIdRelease, SavedTableLeavesOutTheIdsOfCandidatesNotWrittenYet) {
    // Two rows count as written, so only candidates from index 2 on are held back: c3 at index 2
    // and e5 at index 5. b2 has no status either but sits at index 0, and d4 and a1 have one, so
    // those three are saved.
    session.stcAuctionIdTable.add("e5");
    items = {itemWith(std::nullopt, "b2"), itemWith(7, "d4"),          itemWith(std::nullopt, "c3"),
             itemWith(19, "a1"),           itemWith(22, std::nullopt), itemWith(std::nullopt, "e5")};
    ASSERT_FALSE(writeRunAuctionIdTable(items, 2, session.stcAuctionIdTable).failed);
    EXPECT_EQ(test::readFileBytes(auctionIdFile()), "a1\r\nb2\r\nd4\r\n");
    EXPECT_EQ(session.stcAuctionIdTable.entries().size(), 5u);  // the table in memory keeps them all
}

TEST_F(AuctionIdRelease, FailedSaveIsAFailure) {
    // std::filesystem::remove takes away a directory only when it is empty. Releasing a1 then
    // changes the table and forces a save with no folder to write into.
    std::filesystem::remove("defFolder");
    items = {itemWith(7, "a1")};
    EXPECT_TRUE(initAuctionId(items, 0, session.stcAuctionIdTable).failed);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
}

}  // namespace
}  // namespace torineo
