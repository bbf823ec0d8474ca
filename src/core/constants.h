/*
 * Holds compile-time texts and numbers: tool names, folder and file names, choice lists and fixed
 * column values. Nothing here has state or needs setting up. The texts are views of string
 * literals, so they stay valid for the whole run, but code that needs an owning string has to copy
 * them, as error_log.cpp does with std::string(SEARCH_TOOL).
 */
#pragma once
// Fixed names and texts shared by several parts of the program.

#include <array>
#include <string_view>

namespace torineo {

// Both tool names go into the first row of each error log entry, whichever tool is running.
inline constexpr std::string_view SEARCH_TOOL = "トリネオ検索ツールV1.9.1";
inline constexpr std::string_view INVENT_TOOL = "videzazI1.5.1";
inline constexpr std::string_view FONTTYPE = "HGS創英角ｺﾞｼｯｸUB";
inline constexpr int FONT_SIZE = 12;
inline constexpr int HEADING_FONT_SIZE = 18;

// Folders under the working directory.
inline constexpr std::string_view DEF_FOLDER = "defFolder";
inline constexpr std::string_view RESULTS_FOLDER = "resultsFolder";
inline constexpr std::string_view PRICE_FOLDER = "priceFolder";
inline constexpr std::string_view TEMP_FOLDER = "tempFolder";
inline constexpr std::string_view PIC_FOLDER = "picFolder";
inline constexpr std::string_view LOG_FOLDER = "logFolder";
inline constexpr std::string_view DRIVER_FOLDER = "driver";
inline constexpr std::string_view BROWSER_FOLDER = "browser";

inline constexpr std::string_view DEFINEINI_NAME = "define.ini";
inline constexpr std::string_view COMMON_NAME = "共通定義.txt";
inline constexpr std::string_view BLACKLIST1_NAME = "ブラックリスト1.txt";
inline constexpr std::string_view BLACKLIST2_NAME = "ブラックリスト2.txt";
inline constexpr std::string_view BLACKLIST3_NAME = "ブラックリスト3.txt";
inline constexpr std::string_view DESKEYWORD_NAME = "除外キーワード.txt";
inline constexpr std::string_view AUCTIONID_NAME = "オークションID.txt";
inline constexpr std::string_view ASIN_NAME = "ASIN.txt";
inline constexpr std::string_view SEARCH_NAME = "検索結果.csv";
// This name and the two Amazon names below carry no extension, unlike the other file names in this
// group.
inline constexpr std::string_view PRICE_NAME = "価格改定";
inline constexpr std::string_view AMAZON_NEW_NAME = "Amazon新規";
inline constexpr std::string_view AMAZON_OLD_NAME = "Amazon更新";
inline constexpr std::string_view INVENTREPORT_NAME = "在庫管理結果.csv";
inline constexpr std::string_view EXECRESULT_NAME = "実行結果.csv";
inline constexpr std::string_view YAHOO_TEMP_NAME = "ヤフオク中間.csv";
inline constexpr std::string_view AMAZON_TEMP_NAME = "Amazon中間.csv";
inline constexpr std::string_view TXT_EXTENSION = ".txt";
inline constexpr std::string_view ERROR_LOG_NAME = "errFile.csv";
inline constexpr std::string_view OLD_LOG_NAME = "logFile.csv";

inline constexpr int YAHOO_PAGESIZE = 20;

// The size is written out by hand: one text too many does not compile, but one too few compiles
// and leaves an empty view at the end.
inline constexpr std::array<std::string_view, 12> YAHOO_EXTRACT_ORDER_DEFINE = {
    "おすすめ順",         "人気順",           "新着順",
    "現在価格の安い順",   "現在価格の高い順", "入札件数の多い順",
    "入札件数の少ない順", "残り時間の短い順", "残り時間の長い順",
    "即決価格の安い順",   "即決価格の高い順", "注目のオークション順"};
// Index 0 is the choice that filters nothing, here and in the next list.
inline constexpr std::array<std::string_view, 3> YAHOO_BID_FILTER_DEFINE = {"すべて", "入札中", "未入札"};
inline constexpr std::array<std::string_view, 2> YAHOO_PROMPT_FILTER_DEFINE = {"すべて", "即決のみ"};

inline constexpr std::array<std::string_view, 6> YAHOO_CONDITION = {
    "未使用", "未使用に近い", "目立った傷や汚れなし", "やや傷や汚れあり", "傷や汚れあり", "全体的に状態が悪い"};
// Has six entries, as YAHOO_CONDITION does. Indexes 3 and 4 both hold "UsedGood", so the text
// alone does not tell which of the two positions it came from.
inline constexpr std::array<std::string_view, 6> AMAZON_CONDITION = {"New",      "UsedLikeNew", "UsedVeryGood",
                                                                     "UsedGood", "UsedGood",    "UsedAcceptable"};

// Fixed column values of the listing and price-rule files.
inline constexpr std::string_view FEED_PRODUCT_TYPE = "Hobbies";
inline constexpr std::string_view ITEM_SKU_HEAD = "ANY";
inline constexpr std::string_view BRAND_NAME = "ノーブランド品";
inline constexpr std::string_view RECOMMENDED_BROWSE_NODES = "13299551";
// The numbers and the truth value in this group are kept as text, so they can be joined into rows
// without conversion.
inline constexpr std::string_view QUANTITY = "1";
inline constexpr std::string_view UPDATE_DELETE = "Update";
inline constexpr std::string_view PART_NUMBER = "1";
inline constexpr std::string_view IS_ADULT_PRODUCT = "FALSE";
inline constexpr std::string_view STANDARD_PRICE_POINTS_PERCENT = "1";
inline constexpr std::string_view COUNTRY_CODE = "JP";
inline constexpr std::string_view CURRENCY_CODE = "JPY";
inline constexpr std::string_view RULE_NAME = "CARTBOX";
inline constexpr std::string_view RULE_ACTION = "START";

// Tool kinds.
inline constexpr int SEARCH_TOOL_KIND = 1;
inline constexpr int INVENT_TOOL_KIND = 2;

// Messages written with unexpected failures.
inline constexpr std::string_view OTHER_ERROR = "その他のエラー";
// OTHER_ERROR is also what outputErrorMsg returns for a code outside its table, so changing it
// changes item reason texts too.
inline constexpr std::string_view UNEXPECTED_ERROR = "予期せぬエラー";

}  // namespace torineo
