/*
 * Builds the fixed header lines of the two tab-separated upload files during static initialization
 * and holds the header row of the comma-separated search result file. Constant tables in file
 * order are the source, and one join routine turns them into lines. The order of the entries binds
 * the code that writes rows: template values find their slot by searching for the key, while the
 * pricing and search result rows match their headers by position alone. The joined lines have no
 * line end; the batch writer adds it when it creates a file.
 */
#include "listing/listing_headers.h"

#include <utility>

namespace torineo {

namespace {

// An entry's position is both its column in the file and its slot in TemplateRow, so moving an
// entry moves label, key and value together. The labels in TEMPLATE_FIRST_LINE carry column
// numbers of their own and do not follow: a column inserted before number 14 would leave the image
// label one column short of other_image_url1. An entry too many does not compile, but one too few
// does and leaves an empty last column.
constexpr std::array<TemplateColumn, NEW_LISTING_COLUMNS> NEW_LISTING_COLUMN_TABLE = {{
    {"feed_product_type", "商品タイプ"},
    {"item_sku", "出品者SKU"},
    {"brand_name", "ブランド名"},
    {"item_name", "商品名"},
    {"external_product_id", "商品コード(JANコード等)"},
    {"external_product_id_type", "商品コードのタイプ"},
    {"manufacturer", "メーカー名"},
    {"recommended_browse_nodes", "推奨ブラウズノード"},
    {"is_adult_product", "アダルト商品"},
    {"quantity", "在庫数"},
    {"standard_price", "商品の販売価格"},
    {"main_image_url", "商品メイン画像URL"},
    {"target_gender", "対象性別"},
    {"other_image_url1", "商品のサブ画像URL1"},
    {"other_image_url2", "商品のサブ画像URL2"},
    {"other_image_url3", "商品のサブ画像URL3"},
    {"other_image_url4", "商品のサブ画像URL4"},
    {"other_image_url5", "商品のサブ画像URL5"},
    {"other_image_url6", "商品のサブ画像URL6"},
    {"other_image_url7", "商品のサブ画像URL7"},
    {"other_image_url8", "商品のサブ画像URL8"},
    {"swatch_image_url", "カラーサンプル画像URL"},
    {"parent_child", "親子関係の指定"},
    {"variation_theme", "バリエーションテーマ"},
    {"parent_sku", "親商品のSKU(商品管理番号)"},
    {"relationship_type", "子関係タイプ"},
    {"package_level", "パッケージレベル"},
    {"package_contains_quantity", "パッケージ内包数量"},
    {"package_contains_identifier", "パッケージには属性が含まれています"},
    {"update_delete", "アップデート・削除"},
    {"part_number", "メーカー型番"},
    {"product_description", "商品説明文"},
    {"care_instructions1", "お取り扱い上の注意"},
    {"care_instructions2", "お取り扱い上の注意"},
    {"care_instructions3", "お取り扱い上の注意"},
    {"language_value", "対応言語"},
    {"model", "型番"},
    {"edition", "版"},
    {"bullet_point1", "商品の仕様"},
    {"bullet_point2", "商品の仕様"},
    {"bullet_point3", "商品の仕様"},
    {"bullet_point4", "商品の仕様"},
    {"bullet_point5", "商品の仕様"},
    {"generic_keywords", "検索キーワード"},
    {"mfg_minimum_unit_of_measure", "メーカー推奨最少年齢の単位"},
    {"mfg_maximum_unit_of_measure", "メーカー推奨最高年齢の単位"},
    {"assembly_instructions", "組み立て方法"},
    {"is_assembly_required", "要組み立て"},
    {"assembly_time_unit_of_measure", "組み立て時間の単位"},
    {"assembly_time", "組み立て時間"},
    {"folded_size", "折りたたみ時のサイズ"},
    {"material_type", "素材の種類"},
    {"special_features1", "機能性"},
    {"special_features2", "機能性"},
    {"special_features3", "機能性"},
    {"special_features4", "機能性"},
    {"special_features5", "機能性"},
    {"size_name", "サイズ"},
    {"color_name", "カラー"},
    {"color_map", "カラーマップ"},
    {"number_of_pieces", "商品の個数（ピース数）"},
    {"engine_type", "エンジンタイプ"},
    {"recommended_uses_for_product", "推奨使用用途"},
    {"collection_name", "コレクション名"},
    {"genre", "ジャンル"},
    {"battery_description", "電池の説明"},
    {"lithium_battery_voltage", "リチウム電池エネルギー含有量"},
    {"catalog_number", "出品者カタログ番号"},
    {"platinum_keywords1", "プラチナキーワード"},
    {"platinum_keywords2", "プラチナキーワード"},
    {"platinum_keywords3", "プラチナキーワード"},
    {"platinum_keywords4", "プラチナキーワード"},
    {"platinum_keywords5", "プラチナキーワード"},
    {"style_name", "スタイル名"},
    {"lithium_battery_voltage_unit_of_measure", "リチウム電池の電圧の測定単位"},
    {"target_audience_keywords1", "ターゲットユーザーのキーワード"},
    {"target_audience_keywords2", "ターゲットユーザーのキーワード"},
    {"target_audience_keywords3", "ターゲットユーザーのキーワード"},
    {"target_audience_keywords4", "ターゲットユーザーのキーワード"},
    {"target_audience_keywords5", "ターゲットユーザーのキーワード"},
    {"shaft_style_type", "shaft_style_type"},
    {"controller_type", "コントローラタイプ"},
    {"mfg_minimum", "メーカー推奨最少年齢"},
    {"mfg_maximum", "メーカー推奨最高年齢"},
    {"number_of_players", "プレーヤー数"},
    {"subject_character", "キャラクター"},
    {"material_composition", "素材構成"},
    {"scale_name", "スケール名"},
    {"rail_gauge", "レールの規格"},
    {"remote_control_technology", "有線or無線"},
    {"frequency_bands_supported", "サポート周波数帯域"},
    {"educational_objective", "教育目標"},
    {"control_method", "管理方法"},
    {"connectivity_protocol1", "接続プロトコル"},
    {"connectivity_protocol2", "接続プロトコル"},
    {"connectivity_protocol3", "接続プロトコル"},
    {"connectivity_protocol4", "接続プロトコル"},
    {"connectivity_protocol5", "接続プロトコル"},
    {"website_shipping_weight", "配送重量"},
    {"website_shipping_weight_unit_of_measure", "発送重量の単位"},
    {"minimum_weight_recommendation", "メーカー推奨最低重量"},
    {"minimum_weight_recommendation_unit_of_measure", "メーカー推奨最少体重の単位"},
    {"maximum_weight_recommendation", "メーカー推奨最大重量"},
    {"maximum_weight_recommendation_unit_of_measure", "メーカー推奨最大体重の単位"},
    {"minimum_height_recommendation", "メーカー推奨最小身長"},
    {"minimum_height_recommendation_unit_of_measure", "推奨最低身長の単位"},
    {"maximum_height_recommendation", "メーカー推奨最大身長"},
    {"maximum_height_recommendation_unit_of_measure", "推奨最高身長の単位"},
    {"size_map", "サイズマップ"},
    {"handle_height", "ハンドルの高さ"},
    {"handle_height_unit_of_measure", "ハンドルの高さの単位"},
    {"seat_width", "シートの幅"},
    {"seat_width_unit_of_measure", "座面（椅子）の幅の単位"},
    {"item_height", "商品の高さ"},
    {"item_length", "商品の長さ"},
    {"item_width", "商品の幅"},
    {"item_display_weight", "商品の重量（パッケージを含まない）"},
    {"item_display_weight_unit_of_measure", "商品の重量の単位"},
    {"item_display_length", "商品の長さ"},
    {"item_display_length_unit_of_measure", "商品の長さの単位"},
    {"item_dimensions_unit_of_measure", "商品の寸法の単位"},
    {"fulfillment_center_id", "フルフィルメントセンターID"},
    {"package_length", "商品パッケージの長さ"},
    {"package_width", "商品パッケージの幅"},
    {"package_height", "商品パッケージの高さ"},
    {"package_weight", "商品パッケージの重量"},
    {"package_weight_unit_of_measure", "商品パッケージの重量の単位"},
    {"package_dimensions_unit_of_measure", "商品パッケージの寸法の単位"},
    {"legal_disclaimer_description", "法規上の免責条項"},
    {"safety_warning", "安全性の注意点"},
    {"warranty_description", "メーカー保証の説明"},
    {"country_string", "製造国/地域"},
    {"country_of_origin", "原産国/地域"},
    {"specific_uses_for_product", "特徴・用途"},
    {"are_batteries_included", "電池付属"},
    {"batteries_required", "この商品は電池本体ですか？または電池を使用した商品ですか？"},
    {"battery_type1", "電池の種類、サイズ"},
    {"battery_type2", "電池の種類、サイズ"},
    {"battery_type3", "電池の種類、サイズ"},
    {"number_of_batteries1", "電池の数"},
    {"number_of_batteries2", "電池の数"},
    {"number_of_batteries3", "電池の数"},
    {"lithium_battery_energy_content", "電池当たりのワット時"},
    {"number_of_lithium_ion_cells", "リチウムイオン電池単数"},
    {"number_of_lithium_metal_cells", "リチウムメタル電池単数"},
    {"lithium_battery_weight", "リチウム含有量(グラム)"},
    {"lithium_battery_packaging", "リチウム電池パッケージ"},
    {"item_weight", "商品の重量"},
    {"item_weight_unit_of_measure", "商品の重量の単位"},
    {"battery_cell_composition", "電池の組成"},
    {"battery_weight", "電池の重量(グラム)"},
    {"battery_weight_unit_of_measure", "電池の重量の測定単位"},
    {"lithium_battery_energy_content_unit_of_measure", "リチウム電池のエネルギー量測定単位"},
    {"lithium_battery_weight_unit_of_measure", "リチウム電池の重量の測定単位"},
    {"supplier_declared_dg_hz_regulation1", "適用される危険物関連法令"},
    {"supplier_declared_dg_hz_regulation2", "適用される危険物関連法令"},
    {"supplier_declared_dg_hz_regulation3", "適用される危険物関連法令"},
    {"supplier_declared_dg_hz_regulation4", "適用される危険物関連法令"},
    {"supplier_declared_dg_hz_regulation5", "適用される危険物関連法令"},
    {"hazmat_united_nations_regulatory_id", "国連(UN)番号"},
    {"safety_data_sheet_url", "安全データシート(SDS) URL"},
    {"item_volume", "商品の体積"},
    {"item_volume_unit_of_measure", "商品の容量の単位"},
    {"flash_point", "引火点(°C)"},
    {"ghs_classification_class1", "分類／危険物ラベル(適用されるものをすべて選択)"},
    {"ghs_classification_class2", "分類／危険物ラベル(適用されるものをすべて選択)"},
    {"ghs_classification_class3", "分類／危険物ラベル(適用されるものをすべて選択)"},
    {"fulfillment_latency", "出荷作業日数"},
    {"condition_type", "コンディション"},
    {"condition_note", "商品のコンディション説明"},
    {"product_site_launch_date", "商品の公開日"},
    {"merchant_release_date", "予約商品の販売開始日"},
    {"restock_date", "商品の入荷予定日"},
    {"optional_payment_type_exclusion", "使用しない支払い方法"},
    {"delivery_schedule_group_id", "配送日時指定SKUリスト"},
    {"sale_price", "セール価格"},
    {"sale_from_date", "セール開始日"},
    {"sale_end_date", "セール終了日"},
    {"item_package_quantity", "パッケージ商品数"},
    {"list_price", "メーカー希望価格"},
    {"number_of_items", "付属品総数"},
    {"offering_can_be_giftwrapped", "ギフト包装"},
    {"offering_can_be_gift_messaged", "ギフトメッセージ"},
    {"max_order_quantity", "最大注文個数"},
    {"is_discontinued_by_manufacturer", "メーカー製造中止"},
    {"offering_end_date", "終了日を提案する"},
    {"product_tax_code", "商品タックスコード"},
    {"merchant_shipping_group_name", "配送パターン"},
    {"is_expiration_dated_product", "賞味期限管理商品"},
    {"distribution_designation", "販売形態(並行輸入品)"},
    {"offering_start_date", "開始日を提案する"},
    {"standard_price_points_percent", "ポイントパーセント"},
    {"sale_price_points_percent", "セール時ポイントパーセント"},
}};

// The first line holds the template's identity and section labels; every
// other column stays empty.
constexpr std::pair<std::size_t, std::string_view> TEMPLATE_FIRST_LINE[] = {
    {1, "TemplateType=fptcustom"},
    {2, "Version=2022.0902"},
    {3, "TemplateSignature=SE9CQklFUyxUT1lTX0FORF9HQU1FUw=="},
    {4,
     "settings=attributeRow=3&contentLanguageTag=ja_JP&dataRow=4&feedType=113&headerLanguageTag=ja_JP&"
     "isProcessingSummary=false&labelRow=2&metadataVersion=MatprodVkxBUHJvZC0xMTQ2&primaryMarketplaceId=amzn1.mp.o."
     "A1VC38T7YXB528&templateIdentifier=4463c076-b80e-48a0-97d2-703e2180f885&timestamp=2022-09-02T14%3A29%3A50.502Z"},
    {5, "     上3行はAmazon.comのみで使用します。上3行は変更または削除しないでください。"},
    {14, "画像"},
    {23, "バリエーション"},
    {30, "商品基本情報"},
    {39, "商品検索情報"},
    {83, "推奨ブラウズノード別の情報"},
    {99, "寸法"},
    {122, "出荷関連情報"},
    {129, "コンプライアンス情報"},
    {168, "出品情報"},
};

// Two fields only, so the joined line has one tab where the label and key lines have six. It is
// not padded to the seven columns, unlike the first line of the template, which templateFirstLine
// fills up to its full width.
constexpr std::array<std::string_view, 2> PRICE_RULE_FIRST_LINE = {
    "AutomatePricing-1.0", "先頭の3行はAmazonのみが使用します。これらの行を変更または削除しないでください。"};
// Each label stands over the key at the same index of PRICE_RULE_KEYS: index 1 is the lower price
// limit in both, index 2 the upper one. The two arrays are separate, so a change of order has to
// be made in both.
constexpr std::array<std::string_view, PRICE_RULE_COLUMNS> PRICE_RULE_LABELS = {"SKU",
                                                                                "出品価格の下限額 （価格 - ポイント）",
                                                                                "出品価格の上限額 （価格 - ポイント）",
                                                                                "国コード",
                                                                                "通貨コード",
                                                                                "ルール名",
                                                                                "ルールアクション"};
// priceRuleRow lists its values in this order without naming the keys: SKU, akajiPrice as the
// minimum, upperPrice as the maximum, then four constants. Swapping two keys here would still
// compile, and the prices would land under the wrong names.
constexpr std::array<std::string_view, PRICE_RULE_COLUMNS> PRICE_RULE_KEYS = {"sku",
                                                                              "minimum-seller-allowed-price",
                                                                              "maximum-seller-allowed-price",
                                                                              "country-code",
                                                                              "currency-code",
                                                                              "rule-name",
                                                                              "rule-action"};

// The first 28 names match what auctionFields returns (5 fields up to the main picture, 8
// sub-pictures, 10 more auction fields, 4 seller fields and the keyword), and the last 5 match
// what searchResultRow adds. Nothing compares the names with the fields, so a column added or
// moved here needs the same change there, and the number of sub-picture names has to follow
// SUB_PICTURE_COLUMNS.
constexpr std::array<std::string_view, SEARCH_RESULT_COLUMNS> SEARCH_RESULT_HEADERS = {
    "status",
    "ヤフオク商品名",
    "ヤフオク商品説明",
    "ヤフオクURL",
    "ヤフオク商品画像URL",
    "ヤフオク商品SUB画像URL1",
    "ヤフオク商品SUB画像URL2",
    "ヤフオク商品SUB画像URL3",
    "ヤフオク商品SUB画像URL4",
    "ヤフオク商品SUB画像URL5",
    "ヤフオク商品SUB画像URL6",
    "ヤフオク商品SUB画像URL7",
    "ヤフオク商品SUB画像URL8",
    "ヤフオク現在価格",
    "ヤフオク即決価格",
    "ヤフオク価格",
    "ヤフオク送料",
    "ヤフオク入札数",
    "ヤフオク残り時間",
    "ヤフオク発送元",
    "ヤフオクオークションID",
    "ヤフオク商品状態",
    "ヤフオク発送までの日数",
    "出品者名",
    "出品者プロフィール",
    "総合評価",
    "良い評価割合",
    "アマゾン検索キーワード",
    "アマゾン商品名",
    "アマゾンURL",
    "アマゾン商品画像URL",
    "画像一致率",
    "備考",
};

// Puts tabs between entries, not after each: the 193 template columns give 192 tabs, whereas a
// data row ends its last value with a tab as well. An empty range gives an empty string. `field`
// maps an entry to its text, so one loop serves both plain texts and TemplateColumn pairs.
template <typename Range, typename Field>
std::string joinWithTabs(const Range& range, Field field) {
    std::string line;
    // A flag is used because an empty `line` does not prove that this is the first entry: the
    // entries "" and "a" must give a tab and then "a", and a test on the line's length would lose
    // that tab and shift the columns.
    bool first = true;
    for (const auto& entry : range) {
        if (!first) line += '\t';
        first = false;
        line += field(entry);
    }
    return line;
}

// The mapping for arrays that already hold plain texts. It hands back a view of the same
// characters, which here are literals that outlive the join.
std::string_view itself(std::string_view text) { return text; }

std::string templateFirstLine() {
    // The braces make every view empty, so a column without a label adds nothing but its tab.
    std::array<std::string_view, NEW_LISTING_COLUMNS> fields{};
    // Column numbers count from 1 and indices from 0: number 14 fills fields[13], the slot of
    // other_image_url1. A number above 193 makes at() throw, and so does 0, whose subtraction
    // wraps round to the largest index. As this runs during static initialization, such a throw
    // would end the program at start-up.
    for (const auto& [column, text] : TEMPLATE_FIRST_LINE) fields.at(column - 1) = text;
    return joinWithTabs(fields, itself);
}

// This and labelOf choose which half of the column table a header line shows; both header lines
// come from that one table and so cannot get out of step.
std::string_view keyOf(const TemplateColumn& column) { return column.key; }
std::string_view labelOf(const TemplateColumn& column) { return column.label; }

}  // namespace

// These strings are built at run time, from tables that are compile-time constants and therefore
// ready before them. A static initializer in another source file must not read them, since the
// order between source files is not fixed and it could find them not yet built. The extern
// declarations in the header give these const objects external linkage.
const std::string AMAZON_TITLE11 = templateFirstLine();
// Labels make the second line and keys the third, the order in which writeBatch puts them into a
// new file.
const std::string AMAZON_TITLE12 = joinWithTabs(NEW_LISTING_COLUMN_TABLE, labelOf);
const std::string AMAZON_TITLE13 = joinWithTabs(NEW_LISTING_COLUMN_TABLE, keyOf);
// The pricing lines go into their file as they are, while the template lines above pass through
// encodeCp932 first. A character added to the template tables must therefore exist in cp932, or
// creating the new-listing file fails.
const std::string AMAZON_TITLE21 = joinWithTabs(PRICE_RULE_FIRST_LINE, itself);
const std::string AMAZON_TITLE22 = joinWithTabs(PRICE_RULE_LABELS, itself);
const std::string AMAZON_TITLE23 = joinWithTabs(PRICE_RULE_KEYS, itself);

// columnOf searches this table and uses the index it finds as the slot of the value. The search
// goes by key because labels repeat: bullet_point1 to bullet_point5 share one.
const std::array<TemplateColumn, NEW_LISTING_COLUMNS>& newListingColumns() { return NEW_LISTING_COLUMN_TABLE; }

// The reference stays valid for the whole program; writeBatch turns the names into a CSV row when
// it creates the search result file.
const std::array<std::string_view, SEARCH_RESULT_COLUMNS>& searchResultHeaders() { return SEARCH_RESULT_HEADERS; }

}  // namespace torineo
