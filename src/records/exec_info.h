#pragma once
// The execution record: how far one search term of a run has got. The
// records are saved after every step so that an interrupted run can resume.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {

// Every field may be absent when read back from the file.
struct execInfo_Ty {
    std::optional<std::string> getInfo;  // the search term
    std::optional<long long> startYahooPage;
    std::optional<long long> endYahooPage;
    std::optional<std::string> startDateTime;  // "%Y/%m/%d %H:%M:%S"
    std::optional<std::string> endDateTime;
    std::optional<long long> exitYahooPage;  // last result page completely collected
    std::optional<long long> allResultRow;   // items collected so far
    std::optional<long long> exitYahooRow;   // items in the auction intermediate file
    std::optional<long long> exitAmazonRow;  // items in the marketplace intermediate file
    std::optional<long long> exitResultRow;  // items written to the search result file
    std::optional<long long> subTotalResult;
    std::optional<long long> advertOutputEnt;  // rows written to the new-listing file
    std::optional<long long> subTotalAdvert;
    std::optional<long long> priceOutputEnt;  // rows written to the price-rule file
    std::optional<long long> subTotalPrice;
};

// Header row of the execution record file, in field order.
inline constexpr std::array<std::string_view, 15> EXEC_INFO_LABELS = {"取得情報",
                                                                      "ヤフオク開始ページ",
                                                                      "ヤフオク終了ページ",
                                                                      "処理開始日時",
                                                                      "処理終了日時",
                                                                      "ヤフオク実行終了ページ",
                                                                      "全検索結果行数",
                                                                      "ヤフオク実行終了行",
                                                                      "Amazon実行終了行",
                                                                      "検索結果終了行",
                                                                      "検索結果小計",
                                                                      "出稿ファイル出力数",
                                                                      "出稿ファイル出力小計",
                                                                      "価格改定ファイル出力数",
                                                                      "価格改定ファイル出力小計"};

struct [[nodiscard]] ExecResultFileResult {
    bool failed = false;
};

// Rewrites "./resultsFolder/実行結果.csv" with `records`, waiting behind
// popup kind 7 while another program holds it. The new content is written
// beside the old file and renamed over it, so a process killed mid-write
// never leaves a truncated record file behind.
ExecResultFileResult writeExecResult(const std::vector<execInfo_Ty>& records);

}  // namespace torineo
