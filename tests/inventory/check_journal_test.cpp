// The status check's journal: every value of a listing comes back as it was
// decided, and what a kill, a full disk or a spoilt disk leaves is read up to
// the last whole listing and no further.

#include "inventory/check_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/logged_messages.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// Listings with every kind of value: absent and empty texts, numbers and
// texts of the report, and the characters the journal's lines are made of.
std::vector<inventURL_Ty> decidedListings() {
    return {
        {10, "ANY_x1", "B01", 1230LL, 1LL, 2LL, RESULT_UPDATE, std::string(), 1000LL},
        {std::nullopt, "plain", "B02", std::string("1,500"), std::string("1.0"), std::nullopt, std::nullopt,
         std::string(), std::nullopt},
        {13, "ANY_x\\3\tz", "B\n03", std::string("a\\tb\r\n"), 0LL, std::nullopt, RESULT_DELETE,
         std::string("該当する商品が無い為にヤフオク商品情報が取得できませんでした。"), std::nullopt},
        {std::nullopt, "", "", std::string(), std::string(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
}

KeptCheck sampleKept(std::size_t delivered) {
    return {{"/data/レポート.txt", "0badf00d-120"}, 6, decidedListings(), delivered};
}

class CheckJournalFile : public ::testing::Test {
protected:
    CheckJournalFile() { fs::create_directory("resultsFolder"); }

    // Lines of the sample journal (each ending with LF).
    static std::vector<std::string> sampleLines() {
        const std::string bytes = checkJournalBytes(sampleKept(1));
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(bytes.substr(start, end + 1 - start));
        }
        return lines;
    }

    test::TempWorkDir work;
};

TEST_F(CheckJournalFile, EveryValueComesBackAsDecided) {
    for (const std::size_t delivered : {0u, 2u, 4u}) {
        test::writeFileBytes(checkJournalPath(), checkJournalBytes(sampleKept(delivered)));
        const std::optional<KeptCheck> kept = readCheckJournal();
        ASSERT_TRUE(kept) << delivered;
        EXPECT_EQ(kept->source, sampleKept(0).source);
        EXPECT_EQ(kept->total, 6u);
        EXPECT_EQ(kept->delivered, delivered);
        // The lines hold every field, so the same bytes again mean the same listings.
        EXPECT_EQ(checkJournalBytes(*kept), checkJournalBytes(sampleKept(delivered)));
        ASSERT_EQ(kept->decided.size(), 4u);
        EXPECT_EQ(kept->decided[2].sku, "ANY_x\\3\tz");
        EXPECT_EQ(kept->decided[2].price.text(), "a\\tb\r\n");
        EXPECT_EQ(kept->decided[1].remark, std::string());
        EXPECT_EQ(kept->decided[3].remark, std::nullopt);
        EXPECT_EQ(kept->decided[0].price.number(), 1230);
    }
}

TEST_F(CheckJournalFile, ListingsAppendedAfterTheStartFollowOn) {
    KeptCheck start = sampleKept(1);
    start.decided.resize(2);
    CheckJournal journal(start);
    EXPECT_TRUE(journal.append(2, decidedListings()[2]));
    EXPECT_TRUE(journal.append(3, decidedListings()[3]));
    const std::optional<KeptCheck> kept = readCheckJournal();
    ASSERT_TRUE(kept);
    EXPECT_EQ(checkJournalBytes(*kept), checkJournalBytes(sampleKept(1)));
}

TEST_F(CheckJournalFile, AnAppendThatFailsIsLoggedOnceAndTheJournalTakesNoMore) {
    KeptCheck start = sampleKept(0);
    start.decided.resize(1);
    CheckJournal journal(start);
    // Something in the journal's place that cannot be appended to.
    fs::rename(checkJournalPath(), "journal.bak");
    fs::create_directory(checkJournalPath());
    EXPECT_FALSE(journal.append(1, decidedListings()[1]));
    fs::remove(checkJournalPath());
    fs::rename("journal.bak", checkJournalPath());
    EXPECT_FALSE(journal.append(2, decidedListings()[2]));
    EXPECT_EQ(test::loggedMessages().size(), 1u);
    const std::optional<KeptCheck> kept = readCheckJournal();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->decided.size(), 1u);
}

TEST_F(CheckJournalFile, ADamagedJournalIsReadUpToItsLastWholeListing) {
    const std::vector<std::string> lines = sampleLines();  // header, then four listings
    ASSERT_EQ(lines.size(), 5u);
    const auto joined = [&](std::size_t from, std::size_t to) {
        std::string bytes;
        for (std::size_t n = from; n < to; ++n) bytes += lines[n];
        return bytes;
    };
    std::string spoilt = lines[2];
    spoilt[spoilt.size() / 2] ^= 0x01;
    std::string wrongSum = lines[2];
    wrongSum[0] = wrongSum[0] == '0' ? '1' : '0';
    const struct {
        const char* what;
        std::string bytes;
        std::optional<std::size_t> decided;  // nothing: no journal at all
    } cases[] = {
        {"whole", joined(0, 5), 4},
        {"last line cut short by a kill", joined(0, 4) + lines[4].substr(0, lines[4].size() - 1), 3},
        {"last line half written", joined(0, 4) + lines[4].substr(0, 20), 3},
        {"a spoilt byte in a listing", joined(0, 2) + spoilt + joined(3, 5), 1},
        {"a checksum that does not hold", joined(0, 2) + wrongSum + joined(3, 5), 1},
        {"a listing missing between two", joined(0, 2) + joined(3, 5), 1},
        {"a listing twice", joined(0, 3) + lines[2] + joined(3, 5), 2},
        {"header only", joined(0, 1), 0},
        {"empty", "", std::nullopt},
        {"header cut short", lines[0].substr(0, 10), std::nullopt},
        {"listings without header", joined(1, 5), std::nullopt},
        {"something else", "Amazon更新\r\nitem_sku\t\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        test::writeFileBytes(checkJournalPath(), c.bytes);
        const std::optional<KeptCheck> kept = readCheckJournal();
        ASSERT_EQ(kept.has_value(), c.decided.has_value()) << c.what;
        if (!kept) continue;
        EXPECT_EQ(kept->decided.size(), *c.decided) << c.what;
        EXPECT_EQ(kept->delivered, std::min<std::size_t>(1, *c.decided)) << c.what;
    }
    fs::remove(checkJournalPath());
    EXPECT_FALSE(readCheckJournal());
}

}  // namespace
}  // namespace torineo
