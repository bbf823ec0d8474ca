/*
 * Reads and writes define.ini, which keeps the tool folders, the recent filter choices and the
 * item-status flags, and then checks the filter menus that such choices belong to. Each DefineIni
 * test sets up its own work folder and Session, and makes the settings folder unless its absence
 * is the point. Reading changes the record in place, so a tag without a usable value leaves what
 * was there before. The FilterMenus tests need no files.
 */
#include "settings/define_ini.h"

#include <gtest/gtest.h>

#include "settings/filter_menus.h"
#include "settings/session.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::fixturePath;
using test::readFileBytes;

const char* const DEFINE_PATH = "defFolder/define.ini";

TEST(DefineIni, MissingFileKeepsDefaultsAndWritesElevenDefaultSections) {
    test::TempWorkDir work;
    Session session;
    work.makeSettingsFolder();
    // No file is no failure: the record keeps the values it was constructed with, and the write
    // below turns them into the expected default file.
    ASSERT_FALSE(readDefineIni(session.stcDefineIni).failed);
    ASSERT_FALSE(writeDefineIni(session.stcDefineIni).failed);
    EXPECT_EQ(readFileBytes(DEFINE_PATH), readFileBytes(fixturePath("define/default.ini")));
    // The log folder appears when something is logged, so its absence shows that neither call
    // logged an entry.
    EXPECT_FALSE(std::filesystem::exists("logFolder"));
}

TEST(DefineIni, NotepadFileWithEveryOddCaseReadsAsDescribed) {
    test::TempWorkDir work;
    Session session;
    work.makeSettingsFolder();
    std::filesystem::copy_file(fixturePath("define/notepad_utf8_bom.ini"), DEFINE_PATH);
    ASSERT_FALSE(readDefineIni(session.stcDefineIni).failed);
    const define_Ty& record = session.stcDefineIni;
    // The byte-order mark does not spoil the first tag.
    EXPECT_EQ(record.searchToolFolder, "C:/作業/🍣フォルダ/");
    // A folder value is kept whole with its commas, unlike the menu lists, which are cut into
    // pieces.
    EXPECT_EQ(record.inventToolFolder, "D:/in,,/");
    // Pieces up to the first that is no menu value; the second value line is ignored.
    EXPECT_EQ(record.yahooExtractOrder, (std::vector<std::string>{"新着順", "人気順"}));
    // A tag directly followed by a tag keeps the earlier value.
    EXPECT_EQ(record.yahooBidFilter, (std::vector<std::string>{"すべて", "入札中", "未入札"}));
    // Pieces are not trimmed: " すべて" fails.
    EXPECT_EQ(record.yahooPromptFilter, (std::vector<std::string>{"即決のみ"}));
    EXPECT_FALSE(record.yahooNewStatus);       // "true" is not "True"
    EXPECT_TRUE(record.yahooUsedGood2Status);  // U+3000 around the value is trimmed
    EXPECT_FALSE(record.yahooUsedLikeNewStatus);
}

TEST(DefineIni, ValuesWithoutACp932FormRoundTrip) {
    test::TempWorkDir work;
    Session session;
    work.makeSettingsFolder();
    session.stcDefineIni.searchToolFolder = "C:/作業/🍣/";
    session.stcDefineIni.inventToolFolder = "D:/한국어/";
    // The empty middle piece has to survive. Reading stops at the first piece that is no menu
    // value, so if empty text were refused, only the first choice would come back.
    session.stcDefineIni.yahooExtractOrder = {"新着順", "", "人気順"};
    session.stcDefineIni.yahooBidFilter = {};
    session.stcDefineIni.yahooUsedAcceptableStatus = true;
    // Copied before the session is reset below, since the comparison needs the values as they were
    // written.
    const define_Ty written = session.stcDefineIni;
    ASSERT_FALSE(writeDefineIni(session.stcDefineIni).failed);
    session = Session{};
    ASSERT_FALSE(readDefineIni(session.stcDefineIni).failed);
    EXPECT_EQ(session.stcDefineIni.searchToolFolder, written.searchToolFolder);
    EXPECT_EQ(session.stcDefineIni.inventToolFolder, written.inventToolFolder);
    EXPECT_EQ(session.stcDefineIni.yahooExtractOrder, written.yahooExtractOrder);  // empty piece kept
    // An empty list is written as an empty line, which reads back as the default order.
    EXPECT_EQ(session.stcDefineIni.yahooBidFilter, (std::vector<std::string>{"すべて", "入札中", "未入札"}));
    EXPECT_TRUE(session.stcDefineIni.yahooUsedAcceptableStatus);
}

// The missing settings folder is not created by the writer, yet the log folder is, so the failure
// can still be recorded.
TEST(DefineIni, WritingIntoAMissingSettingsFolderFailsWithCode91) {
    test::TempWorkDir work;
    Session session;
    EXPECT_TRUE(writeDefineIni(session.stcDefineIni).failed);
    EXPECT_FALSE(std::filesystem::exists("defFolder"));
    const std::string log = readFileBytes("logFolder/errFile.csv");
    // The expected rows have an empty first cell: first the message, then a quoted cell with the
    // trace. The whole log is printed if they are not found.
    EXPECT_NE(log.find("\r\n,その他のエラー\r\n,\"Traceback: caught in"), std::string::npos) << log;
}

// Unlike a missing file, a file that is present but cannot be decoded is an error, so the defaults
// do not silently take its place.
TEST(DefineIni, UndecodableFileFailsReadingWithCode91) {
    test::TempWorkDir work;
    Session session;
    work.makeSettingsFolder();
    test::writeFileBytes(DEFINE_PATH, test::undecodableBytes());
    EXPECT_TRUE(readDefineIni(session.stcDefineIni).failed);
    EXPECT_TRUE(std::filesystem::exists("logFolder/errFile.csv"));
}

// These checks return true when the text is refused. Absent and empty text pass, as no choice is
// allowed.
TEST(FilterMenus, TestsAcceptExactMenuValuesAndEmptyText) {
    EXPECT_FALSE(checkYahooExtractOrder(std::nullopt));
    EXPECT_FALSE(checkYahooExtractOrder(""));
    EXPECT_FALSE(checkYahooExtractOrder("注目のオークション順"));
    // Refused because of the leading blank: the text is compared as it stands, without trimming.
    EXPECT_TRUE(checkYahooExtractOrder(" 新着順"));
    EXPECT_TRUE(checkYahooExtractOrder("すべて"));
    EXPECT_FALSE(checkYahooBidFilter("未入札"));
    // A value from another menu is refused: this one belongs to the prompt filter, which accepts
    // it on the next line.
    EXPECT_TRUE(checkYahooBidFilter("即決のみ"));
    EXPECT_FALSE(checkYahooPromptFilter("即決のみ"));
    // Half-width katakana is not converted to another form before the comparison.
    EXPECT_TRUE(checkYahooPromptFilter("ｽﾍﾞﾃ"));
}

// A known choice moves and a new one is inserted, so "c" turns a, b, c into c, a, b, while "new"
// makes the list one longer. Choosing the front value again changes nothing.
TEST(FilterMenus, ChosenValueMovesToTheFrontOfRecentChoices) {
    std::vector<std::string> recent{"a", "b", "c"};
    keepChoiceFirst(recent, "c");
    EXPECT_EQ(recent, (std::vector<std::string>{"c", "a", "b"}));
    keepChoiceFirst(recent, "c");
    EXPECT_EQ(recent, (std::vector<std::string>{"c", "a", "b"}));
    keepChoiceFirst(recent, "new");
    EXPECT_EQ(recent, (std::vector<std::string>{"new", "c", "a", "b"}));
    std::vector<std::string> empty;
    keepChoiceFirst(empty, "x");
    EXPECT_EQ(empty, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace torineo
