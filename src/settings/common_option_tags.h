/*
 * Keeps one constant per section, so the tag that is written is the tag that is looked up. The
 * reader compares the whole trimmed line with these texts, so a tag that differs by one character
 * opens no section and the value lines under it are skipped.
 */
#pragma once
// The tag lines of the common options file, shared by its reader and writer.

#include <string_view>

namespace torineo {

inline constexpr std::string_view TAG_YAHOO_START_PAGE = "<ヤフオク開始ページ数>";
inline constexpr std::string_view TAG_YAHOO_END_PAGE = "<ヤフオク終了ページ数>";
inline constexpr std::string_view TAG_YAHOO_MIN_PRICE = "<ヤフオク最低出品価格>";
inline constexpr std::string_view TAG_YAHOO_RATING_SUM = "<ヤフオク総合評価>";
inline constexpr std::string_view TAG_YAHOO_RATING_GOOD = "<ヤフオク良い評価割合>";
inline constexpr std::string_view TAG_YAHOO_BOUNDARY = "<ヤフオク現在価格境界値>";
inline constexpr std::string_view TAG_YAHOO_EXTRACT_ORDER = "<ヤフオク抽出順>";
inline constexpr std::string_view TAG_YAHOO_BID_FILTER = "<ヤフオク入札フィルター>";
inline constexpr std::string_view TAG_YAHOO_PROMPT_FILTER = "<ヤフオク即決フィルター>";
// Every value line up to the next tag is one comment, so this section stays open after its first
// line.
inline constexpr std::string_view TAG_YAHOO_COMMENT = "<ヤフオクコメント>";
inline constexpr std::string_view TAG_YAHOO_REMAINING_TIME = "<ヤフオク残り時間>";
inline constexpr std::string_view TAG_AMAZON_PAGE_NUM = "<Amazon読込ページ数>";
inline constexpr std::string_view TAG_PIC_RATE = "<商品画像一致率>";
inline constexpr std::string_view TAG_AMAZON_TEMP_FILE_NUM = "<Amazon中間ファイル出力数>";
// One value line carries both numbers: "90, 5" gives 90 to priceMult and 5 to point.
inline constexpr std::string_view TAG_PRICE_ITEMS = "<価格設定項目>";
inline constexpr std::string_view TAG_PRICE_TABLE = "<販売価格設定テーブル>";
inline constexpr std::string_view TAG_DEF_STOPPER = "<赤字ストッパー>";
inline constexpr std::string_view TAG_DAYS_TO_SHIP = "<発送までの日数>";
// The count under this tag travels as a separate `stopNo`, outside option_Ty.
inline constexpr std::string_view TAG_YAHOO_STOP_NO = "<ヤフオク停止商品数>";
inline constexpr std::string_view TAG_RETRY_COUNT = "<通信エラーリトライ回数>";
inline constexpr std::string_view TAG_RETRY_TIME = "<通信エラーリトライ時間>";
inline constexpr std::string_view TAG_YAHOO_DRIVER_COUNT = "<ヤフオクドライバ切替タイミング>";
inline constexpr std::string_view TAG_YAHOO_DRIVER_TIMMER = "<ヤフオクドライバ待ち時間>";
// "Amzon" as in every existing file.
inline constexpr std::string_view TAG_AMAZON_DRIVER_COUNT = "<Amzonドライバ切替タイミング>";
inline constexpr std::string_view TAG_AMAZON_DRIVER_TIMMER = "<Amazonドライバ待ち時間>";

}  // namespace torineo
