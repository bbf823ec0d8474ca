/*
 * Searches and edits the two kinds of table: plain word lists, and ID tables that keep a list and
 * a set of the same entries. Adding and updating first look for the new text in the table and
 * refuse it if present, so the search rules also decide what may be stored. Adding refuses without
 * a word, while updating shows a popup through the scripted UI. A refusal is an ordinary result; a
 * row outside the table is a failure and is logged.
 */
#include "settings/list_tables.h"

#include <gtest/gtest.h>

#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::loggedMessages;

constexpr const char* POPUP_TWELVE = "指定された値は既に存在します。\n変更する事が出来ませんでした。";

// One text and table with the answers expected from both searches, so each case shows where the
// two differ.
struct SearchCase {
    std::optional<std::string> text;
    ListTable table;
    bool wordFound;
    bool containedFound;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << (c.text ? *c.text : "(absent)"); }

class TableSearch : public ::testing::TestWithParam<SearchCase> {};

// For "xxabcxx" and the entry "abc", the only word is the whole text, so the word test misses,
// while the containment test finds the entry inside it. No case is found by word alone, since a
// matching word is also contained in the text.
TEST_P(TableSearch, WordAndContainmentTestsFindWhatTheyShould) {
    const SearchCase& c = GetParam();
    const TableSearchResult word = searchListTable(c.text, c.table);
    const TableSearchResult near = searchListTableNear(c.text, c.table);
    // Absent text or an empty table is a plain miss; the failed flag stays clear.
    EXPECT_FALSE(word.failed);
    EXPECT_FALSE(near.failed);
    EXPECT_EQ(word.found, c.wordFound);
    EXPECT_EQ(near.found, c.containedFound);
}

// Comparison is exact (case and width count); only the word test splits the
// text, at any white space including U+3000, so an entry holding a blank is
// never a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableSearch,
    ::testing::Values(SearchCase{"abc", {"abc"}, true, true}, SearchCase{"abcd", {"abc"}, false, true},
                      SearchCase{"xxabcxx", {"abc"}, false, true}, SearchCase{"ジャンク\u3000abc", {"abc"}, true, true},
                      SearchCase{" \t x   abc \r\n", {"zzz", "abc"}, true, true},
                      SearchCase{"ABC", {"abc"}, false, false}, SearchCase{"ａｂｃ", {"abc"}, false, false},
                      SearchCase{"a b", {"a b"}, false, true}, SearchCase{"xa\u3000bx", {"a b"}, false, false},
                      SearchCase{std::nullopt, {"abc"}, false, false}, SearchCase{"abc", {}, false, false}));

// The ID is trimmed at both ends, U+3000 included, and then compared as a whole with case
// counting, so "X123" does not match "x123".
TEST(DistSearch, IdTestTrimsTheText) {
    DistTable table;
    table.add("x123");
    EXPECT_TRUE(searchDistTable(" x123\u3000", table).found);
    EXPECT_FALSE(searchDistTable("X123", table).found);
    EXPECT_FALSE(searchDistTable(std::nullopt, table).found);
}

class TableEdit : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

TEST_F(TableEdit, AddingToAListTableTrimsAndSkipsTextsWhoseWordsArePresent) {
    ListTable table;
    EXPECT_TRUE(addDistListTable("  a b ", table).added);
    EXPECT_TRUE(addDistListTable("\u3000a\u3000", table).added);  // "a" after "a b" is taken
    EXPECT_FALSE(addDistListTable("c a", table).added);           // its word "a" is present
    EXPECT_FALSE(addDistListTable("", table).added);
    EXPECT_FALSE(addDistListTable(std::nullopt, table).added);
    EXPECT_FALSE(addDistListTable(" \u3000 ", table).added);  // an empty entry would be in every text
    EXPECT_EQ(table, (ListTable{"a b", "a"}));
    // Refused additions stay silent; the popup belongs to updating.
    EXPECT_TRUE(scripted.ui.shown.empty());
}

// "x1" is stored trimmed, so adding it again without blanks is recognised as a duplicate. The list
// keeps the order of adding, and the set answers contains().
TEST_F(TableEdit, AddingToAnIdTableKeepsListAndSetInStep) {
    DistTable table;
    EXPECT_TRUE(addDistListTable(" x1 ", table).added);
    EXPECT_TRUE(addDistListTable("x2", table).added);
    EXPECT_FALSE(addDistListTable("x1", table).added);
    EXPECT_EQ(table.entries(), (std::vector<std::string>{"x1", "x2"}));
    EXPECT_TRUE(table.contains("x1"));
}

TEST_F(TableEdit, UpdatingAListRowToAPresentWordShowsPopupTwelve) {
    ListTable table{"abc", "def"};
    // Typing a row's own value again counts as present, because the search does not leave out the
    // row being edited.
    const TableUpdateResult own = updateDistListTable("abc", 0, table);
    EXPECT_FALSE(own.failed);
    EXPECT_FALSE(own.updated);
    // Refused because of its word "def", which is the entry in row 1.
    EXPECT_FALSE(updateDistListTable("x def", 0, table).updated);
    ASSERT_EQ(scripted.ui.shownOf("message").size(), 2u);
    EXPECT_EQ(scripted.ui.shown[0].title, "確認");
    EXPECT_EQ(scripted.ui.shown[0].text, POPUP_TWELVE);
    EXPECT_TRUE(updateDistListTable(" ghi ", 0, table).updated);
    // Empty text is refused without a popup, so the count of shown messages stays at two below.
    EXPECT_FALSE(updateDistListTable("", 1, table).updated);
    EXPECT_EQ(table, (ListTable{"ghi", "def"}));
    EXPECT_EQ(scripted.ui.shown.size(), 2u);
}

// The old ID has to leave the set and the new one enter it. Otherwise a search would still find
// "x1" or would miss "x3", although the list looks right.
TEST_F(TableEdit, UpdatingAnIdRowReplacesItInListAndSet) {
    DistTable table;
    table.add("x1");
    table.add("x2");
    EXPECT_TRUE(updateDistListTable("x3", 0, table).updated);
    EXPECT_EQ(table.entries(), (std::vector<std::string>{"x3", "x2"}));
    EXPECT_FALSE(searchDistTable("x1", table).found);
    EXPECT_TRUE(searchDistTable("x3", table).found);
    EXPECT_FALSE(updateDistListTable("x2", 0, table).updated);
    ASSERT_EQ(scripted.ui.shown.size(), 1u);
    EXPECT_EQ(scripted.ui.shown[0].text, POPUP_TWELVE);
    EXPECT_EQ(table.entries(), (std::vector<std::string>{"x3", "x2"}));
}

TEST_F(TableEdit, DeletingARowRemovesItFromListAndSet) {
    DistTable ids;
    ids.add("x1");
    ids.add("x2");
    EXPECT_TRUE(deleteDistListTableRow(0, ids).deleted);
    EXPECT_EQ(ids.entries(), (std::vector<std::string>{"x2"}));
    // The set has to forget the ID too, or it could never be added again.
    EXPECT_FALSE(searchDistTable("x1", ids).found);
    ListTable words{"a", "b", "c"};
    EXPECT_TRUE(deleteDistListTableRow(1, words).deleted);
    EXPECT_EQ(words, (ListTable{"a", "c"}));
    EXPECT_TRUE(loggedMessages().empty());
}

// Each table has one row, so -1 and 1 are the nearest rows outside on either side.
TEST_F(TableEdit, RowsOutsideTheTableFailWithCode91AndChangeNothing) {
    ListTable words{"a"};
    DistTable ids;
    ids.add("x1");
    EXPECT_TRUE(deleteDistListTableRow(-1, words).failed);
    EXPECT_TRUE(deleteDistListTableRow(1, ids).failed);
    EXPECT_TRUE(updateDistListTable("b", 1, words).failed);
    EXPECT_TRUE(updateDistListTable("x2", -1, ids).failed);
    // Each of the four calls logs its own entry.
    EXPECT_EQ(loggedMessages(), std::vector<std::string>(4, "その他のエラー"));
    EXPECT_EQ(words, ListTable{"a"});
    EXPECT_EQ(ids.entries(), std::vector<std::string>{"x1"});
    // The row has to be checked before the set is touched: an ID left behind by the failed update
    // would be found by searches but appear in no row.
    EXPECT_FALSE(ids.contains("x2"));
}

}  // namespace
}  // namespace torineo
