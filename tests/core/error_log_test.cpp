/*
 * Checks how errors become text and how that text reaches the log file or, failing that, the user.
 * Codes and messages are first turned into entry texts, which are then written as CSV rows under a
 * line with time and versions. When the file cannot take an entry, a popup carries it instead, and
 * the log must keep its earlier content. Further tests cover the traceback and location helpers,
 * the description of system errors and the table of reason texts. The file tests work in a
 * temporary folder because the log path is relative.
 */
#include "core/error_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>

#include "core/failure.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::readFileBytes;

// A raw string, so the backslashes reach the regular expression as they stand. The time changes
// from run to run and is matched by shape, while the dots in the version numbers are escaped to
// match literally.
constexpr const char* TIME_ROW =
    R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2},トリネオ検索ツールV1\.9\.1,videzazI1\.5\.1\r\n)";

std::string logBytes() { return readFileBytes("logFolder/errFile.csv"); }

// `message` is optional because a missing message is a case of its own, with its own expected
// text.
struct EntryTextCase {
    int code;
    std::optional<std::string> message;
    std::string expected;
};

class EntryTextTest : public ::testing::TestWithParam<EntryTextCase> {};

TEST_P(EntryTextTest, EntryTextFollowsTheCodeTable) {
    EXPECT_EQ(errorEntryText(GetParam().code, GetParam().message), GetParam().expected);
}

// Codes 2 to 11, 80 and 90 put the message in front of a fixed text, so a missing message leaves
// the fixed part alone. Code 91 and codes outside the table give the message itself, or nothing.
// Codes 92 to 96 have a complete text and ignore the message.
INSTANTIATE_TEST_SUITE_P(Codes, EntryTextTest,
                         ::testing::Values(EntryTextCase{2, "F", "Fのフォーマットが間違っています。確認して下さい。"},
                                           EntryTextCase{3, "共通情報:ヤフオク開始ページ数",
                                                         "共通情報:ヤフオク開始ページ数は 整数値を設定して下さい。"},
                                           EntryTextCase{4, "F", "Fは 実数値を設定して下さい。"},
                                           EntryTextCase{5, "F", "Fは 1 以上を設定して下さい。"},
                                           EntryTextCase{6, "F", "Fは 0 以上を設定して下さい。"},
                                           EntryTextCase{7, "F", "Fは 0.0 以上 100.0 以下を設定して下さい。"},
                                           EntryTextCase{8, "F", "Fは 1 以上 100 以下を設定して下さい。"},
                                           EntryTextCase{9, "F", "Fは 1.0 以上を設定して下さい。"},
                                           EntryTextCase{10, "F", "Fの指定が間違っています。正しく設定して下さい。"},
                                           EntryTextCase{11, "F", "Fは 領域範囲を超えました。"},
                                           EntryTextCase{80, "F",
                                                         "F - "
                                                         "一時的にネットワークエラーが発生しいてる可能性があります。1時"
                                                         "間から1日程度、空けてから再実行して見て下さい。"},
                                           EntryTextCase{90, "F", "Fのフォーマットが間違っています。確認して下さい。"},
                                           EntryTextCase{3, std::nullopt, "は 整数値を設定して下さい。"},
                                           EntryTextCase{91, "その他のエラー", "その他のエラー"},
                                           EntryTextCase{91, std::nullopt, ""},
                                           EntryTextCase{92, "ignored", "変数の値が定義されていません。"},
                                           EntryTextCase{93, "ignored", "0での割り算は行えません。"},
                                           EntryTextCase{94, "ignored", "文字列と数値は連結できません。"},
                                           EntryTextCase{95, "ignored", "型変換が不正です。"},
                                           EntryTextCase{96, "ignored", "Chromeドライバー更新でエラーが発生しました。"},
                                           EntryTextCase{42, "own text", "own text"},
                                           EntryTextCase{0, std::nullopt, ""}));

// The row of a missing message is still written, as a lone comma: the first column belongs to the
// time.
TEST(ErrorLogFile, CodeWithoutMessageOrTraceWritesTimeAndEmptyMessageRow) {
    test::TempWorkDir work;
    outputErrorLog(91, std::nullopt, std::nullopt);
    EXPECT_TRUE(std::regex_match(logBytes(), std::regex(std::string(TIME_ROW) + ",\r\n")));
}

// Code 92 brings its own text, so "not written" must not appear. The trace is joined into one
// field with its line breaks removed: "first\r\n" and "second\nline" become "firstsecondline".
TEST(ErrorLogFile, CodeAboveNinetyOneAddsTraceAndContactRows) {
    test::TempWorkDir work;
    outputErrorLog(92, "not written", std::vector<std::string>{"first\r\n", "second\nline"});
    EXPECT_TRUE(std::regex_match(logBytes(), std::regex(std::string(TIME_ROW) + ",変数の値が定義されていません。\r\n"
                                                                                ",firstsecondline\r\n"
                                                                                ",管理者に連絡して下さい。\r\n")));
}

// Quotes inside a quoted field are doubled, as is usual in CSV. A line break in a message is kept
// within the quotes, unlike one in a trace. The second call must add to the first entry, not
// replace it.
TEST(ErrorLogFile, FieldsWithCommaQuoteOrLineBreakAreQuotedAndEntriesAppend) {
    test::TempWorkDir work;
    outputErrorLog(91, "a,b", std::vector<std::string>{});
    outputErrorLog(91, "say \"hi\"\nnext", std::nullopt);
    const std::string bytes = logBytes();
    EXPECT_TRUE(std::regex_match(
        bytes, std::regex(std::string(TIME_ROW) + ",\"a,b\"\r\n" + TIME_ROW + ",\"say \"\"hi\"\"\nnext\"\r\n")))
        << bytes;
}

// A full disk is a file-size limit on a child process (writes past it fail
// with EFBIG, as on a full disk they fail with ENOSPC): the part of the entry
// that fitted is cut off again, so the log keeps only whole entries.
TEST(ErrorLogFile, AnEntryTheDiskCannotHoldIsNotLeftHalfWritten) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    constexpr rlim_t SIZE_LIMIT = 4096;
    std::filesystem::create_directories("logFolder");
    // 4086 bytes leave room for 10 more. The time row alone is longer, so the write stops part of
    // the way through the entry.
    const std::string earlier(SIZE_LIMIT - 10, 'e');
    test::writeFileBytes("logFolder/errFile.csv", earlier);
    // The limit goes on a child process because an ordinary process cannot raise a lowered hard
    // limit again, and the tests that follow still need to write files.
    const pid_t pid = ::fork();
    // SIGXFSZ is ignored before the limit is set; its default action would kill the child instead
    // of letting the write return an error.
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{SIZE_LIMIT, SIZE_LIMIT};
        // The child leaves through _exit so that it does not run on into the remaining tests.
        // Status 2 means the limit could not be set, 1 that there was not exactly one popup.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        outputErrorLog(91, std::string(100, 'm'), std::nullopt);
        ::_exit(scripted.ui.shown.size() == 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // the fallback popup was shown instead
    EXPECT_EQ(logBytes(), earlier);
}

// The popup is the only record of the entry: it carries the caller's code,
// message and trace, and why the log did not take them.
TEST(ErrorLogFile, UnwritableLogEndsInPopupNinetyWithTheWholeEntry) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    // A plain file of that name keeps the log folder from being created.
    test::writeFileBytes("logFolder", "a file where the folder should be");
    // The count covers the whole process and other tests may have raised it, so the difference is
    // compared.
    const int missedBefore = missedErrorLogEntries();
    // The trace pieces are joined without a separator, which is why the second begins with a
    // space.
    outputErrorLog(3, "F", std::vector<std::string>{"write x.txt:", " No space left on device"});
    ASSERT_EQ(scripted.ui.shown.size(), 1u);
    EXPECT_EQ(scripted.ui.shown[0].title, "確認");
    const std::string& text = scripted.ui.shown[0].text;
    EXPECT_TRUE(
        text.starts_with("その他のエラー\nerrorCode:3, errorMessageF\n"
                         "traceLog:write x.txt: No space left on device\n"
                         "エラーログ「./logFolder/errFile.csv」に書き込めませんでした: "))
        << text;
    EXPECT_NE(text.find("logFolder"), text.rfind("logFolder")) << text;  // the log's own failure names it too
    EXPECT_EQ(missedErrorLogEntries(), missedBefore + 1);
}

TEST(Traceback, NamesWhereTheFailureWasRaisedAndCaught) {
    std::vector<std::string> trace;
    int raisedLine = 0;
    try {
        // This must stay directly above the raising call: the traceback is expected to name the
        // line after this one.
        raisedLine = __LINE__ + 1;
        raiseFailure("broken value");
    } catch (...) {
        trace = outputTraceback();
    }
    // One entry for the place where it was caught, one for the place where it was raised, one for
    // kind and message.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_NE(trace[0].find("caught in"), std::string::npos);
    EXPECT_NE(trace[1].find("error_log_test.cpp:" + std::to_string(raisedLine)), std::string::npos);
    EXPECT_NE(trace[2].find("torineo::Failure: broken value"), std::string::npos);
}

// A standard exception does not record where it was thrown, so the trace has two entries instead
// of three. With no exception being handled there is still one entry, never an empty list.
TEST(Traceback, StandardExceptionsGiveTheirKindAndOutsideAHandlerOnePlaceholder) {
    std::vector<std::string> trace;
    try {
        throw std::out_of_range("index 7");
    } catch (...) {
        trace = outputTraceback();
    }
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NE(trace[1].find("std::out_of_range: index 7"), std::string::npos);
    EXPECT_EQ(outputTraceback().size(), 1u);
}

TEST(Location, NamesTheCallingOperationAndLine) {
    // Has to stay directly above the getLocation call, whose line number is expected in the text.
    // "TestBody" is the method that the TEST macro makes of this block.
    const int line = __LINE__ + 1;
    const std::string location = getLocation();
#if defined(__clang__) && __clang_major__ < 17
    // Older clang leaves the caller's name out of a location made in a default argument.
    EXPECT_EQ(location, "関数:, 行番号:" + std::to_string(line));
#else
    EXPECT_EQ(location, "関数:TestBody, 行番号:" + std::to_string(line));
#endif
}

TEST(OsErrorMessage, GivesTheSystemsDescriptionAndThePath) {
    const std::filesystem::filesystem_error error("cannot create directory", std::filesystem::path("/no/such"),
                                                  std::make_error_code(std::errc::no_such_file_or_directory));
    const std::string message = osErrorMessage(error);
    EXPECT_TRUE(message.starts_with("OS error: ")) << message;
    // The description is taken from the system's own message for ENOENT instead of a fixed text,
    // because its wording differs between platforms.
    EXPECT_NE(message.find(std::generic_category().message(ENOENT)), std::string::npos) << message;
    EXPECT_NE(message.find("/no/such"), std::string::npos) << message;
}

// Codes 1 and 31 share a text, while 2 and 32 look alike but differ in one word. 0 and 35 lie just
// outside the table and fall back to the general text.
TEST(ReasonTexts, CodesOneToThirtyFourAndOthers) {
    EXPECT_EQ(outputErrorMsg(1), "ヤフオク総合評価が指定値未満でした。");
    EXPECT_EQ(outputErrorMsg(31), outputErrorMsg(1));
    EXPECT_EQ(outputErrorMsg(2), "ヤフオク良い評価割合が指定値未満でした。");
    EXPECT_EQ(outputErrorMsg(32), "ヤフオク良い評価が指定値未満でした。");
    EXPECT_EQ(outputErrorMsg(19), "オークションIDが既に出品されています。");
    EXPECT_EQ(outputErrorMsg(34), "ヤフオク発送元にブラックリスト3が存在しました。");
    EXPECT_EQ(outputErrorMsg(0), "その他のエラー");
    EXPECT_EQ(outputErrorMsg(35), "その他のエラー");
}

}  // namespace
}  // namespace torineo
