/*
 * Maps popup numbers to their texts and passes messages and questions to the user interface. A
 * number goes through popupText first, which either builds the text around the caller's message or
 * looks it up in a fixed table. A number without a text shows nothing.
 */
#include "core/popups.h"

#include <filesystem>
#include <map>

#include "core/constants.h"
#include "core/paths.h"
#include "core/ui.h"

namespace torineo {

namespace {

constexpr std::string_view POPUP_TITLE = "確認";
constexpr std::string_view DELETE_TITLE = "削除確認";
constexpr std::string_view DELETE_QUESTION = "本当に削除してもよろしいですか?";

const std::map<int, std::string_view>& fixedPopupTexts() {
    // Built on the first call and kept; the views point at string literals, so they stay valid.
    static const std::map<int, std::string_view> texts = {
        {8, "実行エラーが発生しました。\n詳細は「./logFolder/errFile.csv」ファイルを参照して下さい。"},
        {9, "処理が終了しました。"},
        {10, "処理が中断されました。"},
        {11, "取得情報を読み込んでから、実行して下さい。"},
        {12, "指定された値は既に存在します。\n変更する事が出来ませんでした。"},
        {13, "処理を中断して、ここまでの結果を出力します。"},
        {15, "ヤフオクのアクセス制限を超えました。\n1時間ほどお待ち頂いてから再実行して下さい。"},
    };
    return texts;
}

}  // namespace

// Only kinds 7 and 90 use errorMessage; the fixed texts ignore it. Kind 14, for example, has no
// entry and gives nothing.
std::optional<std::string> popupText(int msgKind, const std::string& errorMessage) {
    if (msgKind == 7) return errorMessage + "が既にオープンされている可能性があります。\n閉じて下さい。";
    if (msgKind == 90) return std::string(OTHER_ERROR) + "\n" + errorMessage;
    if (auto fixed = fixedPopupTexts().find(msgKind); fixed != fixedPopupTexts().end()) {
        return std::string(fixed->second);
    }
    return std::nullopt;
}

void outputPopup(int msgKind, const std::string& errorMessage) {
    if (auto text = popupText(msgKind, errorMessage)) ui().showMessage(std::string(POPUP_TITLE), *text);
}

// The message comes first here, but the interface takes the title first.
bool popupYesNo(const std::string& outputMessage, const std::string& outputTitle) {
    return ui().askYesNo(outputTitle, outputMessage);
}

// False covers both a missing file and a declined question, so callers cannot tell the two apart.
bool popupDeleteFile(const std::string& delFileName) {
    const std::filesystem::path path = toPath(delFileName);
    // Only a file is offered for deletion, never a folder of the same name.
    if (!std::filesystem::is_regular_file(path)) return false;
    if (!ui().askOkCancel(std::string(DELETE_TITLE), std::string(DELETE_QUESTION))) return false;
    std::filesystem::remove(path);
    return true;
}

}  // namespace torineo
