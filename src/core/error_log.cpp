/*
 * Turns an error code, a message and a trace into a block of CSV rows and appends it to the log.
 * outputErrorLog drives this: buildEntry makes the text, with errorEntryText choosing the wording,
 * and appendEntry waits for the file, writes, and undoes a partial write. An exception on that
 * path ends in outputErrorLog, which counts the entry as missed and tries to show it in a popup.
 * logCaughtFailure enters the same path from a catch block, while outputErrorMsg only looks up a
 * reason text.
 */
#include "core/error_log.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <map>

#include "core/clock.h"
#include "core/constants.h"
#include "core/csv_writer.h"
#include "core/failure.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "core/popups.h"

namespace torineo {

namespace {

constexpr std::string_view CONTACT_TEXT = "管理者に連絡して下さい。";
// The comparison is strict: code 92 gets the contact row, 90 and 91 do not.
constexpr int CONTACT_ABOVE_CODE = 91;
// The path is spelled out here, so a change of LOG_FOLDER or ERROR_LOG_NAME must be repeated in
// this text.
constexpr std::string_view LOG_NOT_WRITTEN = "エラーログ「./logFolder/errFile.csv」に書き込めませんでした: ";

// Codes whose text follows the caller's message.
const std::map<int, std::string_view>& messageSuffixes() {
    static const std::map<int, std::string_view> suffixes = {
        {2, "のフォーマットが間違っています。確認して下さい。"},
        {3, "は 整数値を設定して下さい。"},
        {4, "は 実数値を設定して下さい。"},
        {5, "は 1 以上を設定して下さい。"},
        {6, "は 0 以上を設定して下さい。"},
        {7, "は 0.0 以上 100.0 以下を設定して下さい。"},
        {8, "は 1 以上 100 以下を設定して下さい。"},
        {9, "は 1.0 以上を設定して下さい。"},
        {10, "の指定が間違っています。正しく設定して下さい。"},
        {11, "は 領域範囲を超えました。"},
        {80,
         " - "
         "一時的にネットワークエラーが発生しいてる可能性があります。1時間から1日程度、空けてから再実行して見て下さい"
         "。"},
        {90, "のフォーマットが間違っています。確認して下さい。"},
    };
    return suffixes;
}

// Codes with a fixed text that ignores the caller's message.
const std::map<int, std::string_view>& fixedTexts() {
    static const std::map<int, std::string_view> texts = {
        {92, "変数の値が定義されていません。"},
        {93, "0での割り算は行えません。"},
        {94, "文字列と数値は連結できません。"},
        {95, "型変換が不正です。"},
        {96, "Chromeドライバー更新でエラーが発生しました。"},
    };
    return texts;
}

// Reason code n sits at index n - 1, so the order matters: inserting a text in the middle
// renumbers those after it. The array size is also the upper bound in outputErrorMsg.
constexpr std::array<std::string_view, 34> REASON_TEXTS = {
    "ヤフオク総合評価が指定値未満でした。",
    "ヤフオク良い評価割合が指定値未満でした。",
    "ヤフオク商品画像がダウンロードできませんでした。",
    "ヤフオク商品画像を読み込むことができませんでした。",
    "Amazon商品画像がダウンロードできませんでした。",
    "Amazon商品画像を読み込むことができませんでした。",
    "画像一致率が指定値を超えました。",
    "ヤフオク出品者情報が取得できませんでした。",
    "ヤフオクセラー情報が取得できませんでした。",
    "商品が存在しましたので、再登録します。",
    "オークションが既に終了しています。",
    "ヤフオク情報が検索できませんでした。",
    "ヤフオク商品情報が取得できませんでした。",
    "ヤフオク商品説明が取得できませんでした。",
    "ヤフオク商品名がブラックリスト1に存在します。",
    "商品説明にブラックリスト1が存在します。",
    "出品者プロフィールにブラックリスト1が存在します。",
    "ヤフオク出品者名がブラックリスト2に存在します。",
    "オークションIDが既に出品されています。",
    "入札されています。",
    "入札されていません。",
    "ヤフオク価格がヤフオク最低出品価格未満でした。",
    "Amazon商品情報が取得できませんでした。",
    "ヤフオク商品状態が取得できませんでした。",
    "ヤフオク発送までの日数が存在しませんでした。",
    "ヤフオク残り時間が指定日数を超えています。",
    "ヤフオク現在価格が指定現在価格境界値未満でした。",
    "ヤフオク現在価格のみでした。",
    "ヤフオク送料が着払いでした。",
    "ヤフオク個別情報が取得できませんでした。",
    "ヤフオク総合評価が指定値未満でした。",
    "ヤフオク良い評価が指定値未満でした。",
    "ヤフオク発送元が取得できませんでした。",
    "ヤフオク発送元にブラックリスト3が存在しました。",
};

// Lines are joined with nothing between them: "a\n" and "b" give "ab". This keeps the trace on one
// physical line of the log.
std::string joinWithoutLineBreaks(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        for (char c : line) {
            if (c != '\r' && c != '\n') joined += c;
        }
    }
    return joined;
}

// Only the time row fills the first column; the other rows start with an absent field, hence a
// leading comma. An absent or empty trace adds no row.
std::string buildEntry(int errorCode, const std::optional<std::string>& errorMessage,
                       const std::optional<std::vector<std::string>>& traceLog) {
    std::string entry =
        csvRow({formatLocalTime(std::chrono::system_clock::now()), std::string(SEARCH_TOOL), std::string(INVENT_TOOL)});
    entry += csvRow({std::nullopt, errorEntryText(errorCode, errorMessage)});
    if (traceLog && !traceLog->empty()) entry += csvRow({std::nullopt, joinWithoutLineBreaks(*traceLog)});
    if (errorCode > CONTACT_ABOVE_CODE) entry += csvRow({std::nullopt, std::string(CONTACT_TEXT)});
    return entry;
}

[[noreturn]] void raiseLogFailure(const std::string& what, int error) {
    // A stream can fail while errno is still 0; EIO then keeps the exception from carrying the
    // code for success.
    throw std::system_error(error != 0 ? error : EIO, std::generic_category(), what);
}

// Appends the entry whole or not at all: what a full disk let through of it
// is cut off again, so that the log holds only whole entries.
void appendEntry(const std::string& entry) {
    std::filesystem::create_directories(workPath(LOG_FOLDER));
    const std::filesystem::path path = workPath(LOG_FOLDER, ERROR_LOG_NAME);
    waitUntilFileIsFree(path, shownName(LOG_FOLDER, ERROR_LOG_NAME));
    std::error_code missing;
    // Measured after the wait, because the program holding the file may have changed its length
    // until then.
    const std::uintmax_t sizeBefore = std::filesystem::file_size(path, missing);
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) raiseLogFailure("cannot open " + fromPath(path), errno);
    out << entry;
    // Forces buffered bytes out now, so that a full disk shows in the stream state while the entry
    // can still be undone.
    out.flush();
    if (out) return;
    // Saved first, because closing and cutting the file may change errno.
    const int error = errno;
    out.close();
    std::error_code ignored;
    if (missing) {
        std::filesystem::remove(path, ignored);
    } else {
        // With 500 bytes before and 40 bytes of the new entry let through, the log goes from 540
        // back to 500.
        std::filesystem::resize_file(path, sizeBefore, ignored);
    }
    raiseLogFailure("cannot write " + fromPath(path), error);
}

int missedEntries = 0;

// The entry the log could not take, whole, and why: the user's only record of it.
std::string missedEntryText(int errorCode, const std::optional<std::string>& errorMessage,
                            const std::optional<std::vector<std::string>>& traceLog) {
    std::string why = "unknown failure";
    try {
        // Rethrows the exception being handled to read its message. This works only while a catch
        // block is active, as in outputErrorLog; with no active exception it would end the
        // program.
        throw;
    } catch (const std::exception& error) {
        why = error.what();
    } catch (...) {
    }
    return "errorCode:" + std::to_string(errorCode) + ", errorMessage" + errorMessage.value_or("") +
           "\ntraceLog:" + joinWithoutLineBreaks(traceLog.value_or(std::vector<std::string>{})) + "\n" +
           std::string(LOG_NOT_WRITTEN) + why;
}

}  // namespace

// Fixed texts win and drop the message; suffix codes extend it, so code 5 with "数量" gives "数量は 1
// 以上を設定して下さい。". A code in neither table returns the message alone, and an absent message counts as
// empty.
std::string errorEntryText(int errorCode, const std::optional<std::string>& errorMessage) {
    const std::string message = errorMessage.value_or("");
    if (auto fixed = fixedTexts().find(errorCode); fixed != fixedTexts().end()) return std::string(fixed->second);
    if (auto suffix = messageSuffixes().find(errorCode); suffix != messageSuffixes().end()) {
        return message + std::string(suffix->second);
    }
    return message;
}

void outputErrorLog(int errorCode, const std::optional<std::string>& errorMessage,
                    const std::optional<std::vector<std::string>>& traceLog) {
    try {
        appendEntry(buildEntry(errorCode, errorMessage, traceLog));
    } catch (...) {
        // Counted before the popup, so the entry counts as missed even if the popup throws.
        ++missedEntries;
        try {
            outputPopup(90, missedEntryText(errorCode, errorMessage, traceLog));
        } catch (...) {
            // Nowhere left to report; the caller carries on as if the entry was written.
        }
    }
}

int missedErrorLogEntries() { return missedEntries; }

std::string outputErrorMsg(int errorCode) {
    if (errorCode < 1 || errorCode > static_cast<int>(REASON_TEXTS.size())) return std::string(OTHER_ERROR);
    return std::string(REASON_TEXTS[static_cast<std::size_t>(errorCode - 1)]);
}

void logCaughtFailure(int errorCode, std::string_view message, std::source_location caughtAt) {
    // caughtAt is passed on explicitly; the default argument of outputTraceback would name this
    // line instead of the caller's handler.
    outputErrorLog(errorCode, std::string(message), outputTraceback(caughtAt));
}

std::string osErrorMessage(const std::system_error& error) { return "OS error: " + std::string(error.what()); }

}  // namespace torineo
