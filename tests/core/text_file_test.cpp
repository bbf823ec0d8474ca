/*
 * Writes and reads real files under relative names, comparing raw bytes as well as decoded text.
 * The round-trip cases send one line through writeSystemTextFile and openReadFile to show which
 * encoding was picked, while the other tests plant bytes or a folder and read that. A result is
 * judged by its failed flag first and its optional text second. The fixture's scripted UI keeps a
 * list of the popups shown, so a test can also require that none came up.
 */
#include "core/text_file.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::readFileBytes;
using test::writeFileBytes;

class TextFile : public ::testing::Test {
protected:
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
};

// What the program writes reads back as it was, whichever of two look-alikes
// the text holds.
struct RoundTrip {
    const char* what;
    std::string text;
    bool cp932;  // written in cp932 (else UTF-8 with a byte-order mark)
};

class TextRoundTrip : public TextFile, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(TextRoundTrip, ReadsBackWhatWasWritten) {
    const RoundTrip& c = GetParam();
    writeSystemTextFile("table.txt", {c.text});
    // The first three bytes tell which encoding was chosen: "～1000円" must start without the mark,
    // the look-alike "〜1000円" with it.
    EXPECT_EQ(readFileBytes("table.txt").starts_with("\xEF\xBB\xBF"), !c.cp932);
    const ReadFileResult read = openReadFile("table.txt");
    ASSERT_FALSE(read.failed);
    // The mark is taken off first, so both encodings are held against the same text. The CR LF was
    // added by the write, which got a single line without one.
    EXPECT_EQ(withoutByteOrderMark(read.text.value()), c.text + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(SixLookAlikes, TextRoundTrip,
                         ::testing::Values(RoundTrip{"wave dash, cp932 form", "～1000円", true},
                                           RoundTrip{"minus, cp932 form", "－", true},
                                           RoundTrip{"parallel, cp932 form", "∥", true},
                                           RoundTrip{"cent, pound, not, cp932 forms", "￠￡￢", true},
                                           RoundTrip{"wave dash, JIS form", "〜1000円", false},
                                           RoundTrip{"minus, pound, JIS forms", "−£", false},
                                           RoundTrip{"parallel, cent, not, JIS forms", "‖¢¬", false},
                                           RoundTrip{"plain Japanese", "ブラックリスト ＡＢＣ", true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TextFile, StrictShiftJisReadsAsBeforeExceptTheSixInTheProgramsForms) {
    // 0x8160 0x817C 0x8161 0x8191 0x8192 0x81CA, then backslash, tilde and あ.
    writeFileBytes("elsewhere.txt", "\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\\~\x82\xA0");
    const ReadFileResult read = openReadFile("elsewhere.txt");
    ASSERT_FALSE(read.failed);
    // 0x8160 must come out as U+FF5E, not as its look-alike U+301C, and the single bytes for
    // backslash and tilde stay ASCII.
    EXPECT_EQ(read.text, "～－∥￠￡￢\\~あ");
}

TEST_F(TextFile, AFolderWhereAFileShouldBeIsAFailureNotAMissingFile) {
    // A folder occupies the name, so the path exists but holds no text to read.
    fs::create_directory("table.txt");
    const ReadFileResult read = openReadFile("table.txt");
    EXPECT_TRUE(read.failed);
    EXPECT_FALSE(read.text);
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"その他のエラー"});
    EXPECT_TRUE(scripted.ui.shown.empty());
}

TEST_F(TextFile, AReadOnlyFileIsReadWithoutWaitingAndItsSaveFailsOnce) {
    writeFileBytes("table.txt", "a1\r\n");
    // The write permission goes only after the file has its content, since the setup itself has to
    // write it.
    fs::permissions("table.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ReadFileResult read = openReadFile("table.txt");
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.text, "a1\r\n");

    EXPECT_EQ(waitUntilFileIsFree("table.txt", "table.txt"), FILE_OPENABLE);
    EXPECT_THROW(writeSystemTextFile("table.txt", {"b2"}), Failure);
    EXPECT_TRUE(scripted.ui.shown.empty());  // no "close it" popup for a file nobody holds
    // The failed save must leave the old bytes in place and no "table.txt.saving" beside them.
    EXPECT_EQ(readFileBytes("table.txt"), "a1\r\n");
    EXPECT_FALSE(fs::exists("table.txt.saving"));
}

}  // namespace
}  // namespace torineo
