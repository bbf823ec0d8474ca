/*
 * Pairs each kind of file with a layout and a function that turns its lines into headings and a
 * row rule, then hands both with a path to runFileViewer, which reads the file and shows it. The
 * two functions for upload and price-rule files first let the user pick one of several files, and
 * picking none counts as no failure. The table functions keep no state and work from the lines
 * passed in. Throwing from one is how a file that cannot be shown is reported.
 */
#include "windows/result_viewers.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/paths.h"
#include "core/split.h"
#include "windows/file_dialog.h"
#include "windows/file_viewer.h"

namespace torineo {

namespace {

constexpr std::size_t EXEC_RESULT_COLUMNS = 5;
constexpr std::size_t ERROR_LOG_COLUMNS = 2;
// Upload and price-rule files: template line, labels, attribute names, data.
constexpr std::size_t LABEL_LINE = 1;
// Counted from 0, like LABEL_LINE, so the data starts on the file's fourth line.
constexpr std::size_t FIRST_UPLOAD_ROW = 3;

// Compared byte for byte with the file's labels. The order here has no effect on the columns, and
// a title that matches no label is left out without an error.
constexpr std::array<std::string_view, 26> AMAZON_NEW_TITLE = {"商品タイプ",
                                                               "出品者SKU",
                                                               "ブランド名",
                                                               "商品名",
                                                               "メーカー名",
                                                               "推奨ブラウズノード",
                                                               "アダルト商品",
                                                               "在庫数",
                                                               "商品の販売価格",
                                                               "商品メイン画像URL",
                                                               "商品のサブ画像URL1",
                                                               "商品のサブ画像URL2",
                                                               "商品のサブ画像URL3",
                                                               "商品のサブ画像URL4",
                                                               "商品のサブ画像URL5",
                                                               "商品のサブ画像URL6",
                                                               "商品のサブ画像URL7",
                                                               "商品のサブ画像URL8",
                                                               "アップデート・削除",
                                                               "メーカー型番",
                                                               "商品説明文",
                                                               "検索キーワード",
                                                               "出荷作業日数",
                                                               "コンディション",
                                                               "商品のコンディション説明",
                                                               "ポイントパーセント"};
constexpr std::array<std::string_view, 4> AMAZON_OLD_TITLE = {"出品者SKU", "在庫数", "アップデート・削除",
                                                              "出荷作業日数"};

// The headings stay empty here, as they come from the table. The four int parameters stand side by
// side, so swapped arguments would still compile.
ViewerLayout layoutOf(std::string caption, int width, int height, int columnCharacters, int visibleRows,
                      bool rowNumbers) {
    ViewerLayout layout;
    layout.caption = std::move(caption);
    layout.width = width;
    layout.height = height;
    layout.columnCharacters = columnCharacters;
    layout.visibleRows = visibleRows;
    layout.rowNumbers = rowNumbers;
    return layout;
}

// The first `count` fields, empty ones added where the line has fewer.
std::vector<std::string> firstFields(std::string_view line, char separator, std::size_t count) {
    std::vector<std::string> fields = Split(line, separator);
    // Cuts as well as pads: with a count of 5, a line of 7 fields keeps its first 5 and a line of
    // 3 gains two empty ones.
    fields.resize(count);
    return fields;
}

// The first `count` fields of each data line.
std::vector<std::size_t> firstPositions(std::size_t count) {
    std::vector<std::size_t> positions(count);
    for (std::size_t i = 0; i < count; ++i) positions[i] = i;
    return positions;
}

// An empty name is used for the folder itself; the dialog calls below then add the "/" themselves.
std::string path(std::string_view folder, std::string_view name) { return fromPath(workPath(folder, name)); }

// Leaves `shown` unset, so every field of a line is displayed, and `leastFields` at 0, so short
// lines are accepted.
ViewedTable searchResultTable(const ViewerText& lines) {
    ViewedTable table;
    if (lines.size() > 0) table.headings = Split(lines.line(0), ',');
    table.firstDataLine = 1;
    return table;
}

// The column count is fixed whatever the file holds: an empty file still gets five headings, all
// blank, and fields after the fifth are not shown.
ViewedTable execResultTable(const ViewerText& lines) {
    ViewedTable table;
    table.headings = firstFields(lines.size() > 0 ? lines.line(0) : std::string_view(), ',', EXEC_RESULT_COLUMNS);
    table.firstDataLine = 1;
    table.shown = firstPositions(EXEC_RESULT_COLUMNS);
    return table;
}

ViewedTable errorLogTable(const ViewerText&) {
    ViewedTable table;
    table.headings = {"発生日時", "エラー内容"};
    table.firstDataLine = 0;
    table.shown = firstPositions(ERROR_LOG_COLUMNS);
    return table;
}

// Throws for a file of one line or none, before line() is asked for an index it does not have.
std::vector<std::string> labelFields(const ViewerText& lines) {
    if (lines.size() <= LABEL_LINE) throw std::runtime_error("the file has no label line");
    return Split(lines.line(LABEL_LINE), '\t');
}

// The columns whose label is one of `wanted`, in file order; a data line
// has at least as many fields as the label line.
template <std::size_t N>
ViewedTable uploadTable(const ViewerText& lines, const std::array<std::string_view, N>& wanted) {
    const std::vector<std::string> labels = labelFields(lines);
    ViewedTable table;
    // Makes the list present but empty. Left unset it would mean every field, so a file with no
    // wanted label would show all its columns instead of none.
    table.shown.emplace();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Labels A, 在庫数, B, 出品者SKU checked against AMAZON_OLD_TITLE give the positions 1 and 3.
        // Position and heading are pushed together, so the two lists stay in step.
        if (std::find(wanted.begin(), wanted.end(), labels[i]) == wanted.end()) continue;
        table.shown->push_back(i);
        table.headings.push_back(labels[i]);
    }
    table.firstDataLine = FIRST_UPLOAD_ROW;
    table.separator = '\t';
    // Counts all labels, not just the shown ones: with 30 labels a line of 29 fields fails the
    // load even if the missing field would not be displayed.
    table.leastFields = labels.size();
    return table;
}

// Shares the line order of the upload files but shows every column and sets no least field count,
// so short lines are accepted.
ViewedTable priceTable(const ViewerText& lines) {
    ViewedTable table;
    table.headings = labelFields(lines);
    table.firstDataLine = FIRST_UPLOAD_ROW;
    table.separator = '\t';
    return table;
}

// Drops `readFailed`; errorLogFram needs that flag and so does not come through here.
ResultViewerResult fromViewer(const ViewerResult& result) { return {result.failed}; }

}  // namespace

ResultViewerResult searchResultFram() {
    const FileViewer viewer{layoutOf("検索結果ファイル", 1220, 585, 10, 28, false), "検索結果ファイル",
                            searchResultTable};
    return fromViewer(runFileViewer(viewer, path(RESULTS_FOLDER, SEARCH_NAME)));
}

ResultViewerResult execResultFram() {
    const FileViewer viewer{layoutOf("実行結果ファイル", 850, 300, 15, 10, false), std::nullopt, execResultTable};
    return fromViewer(runFileViewer(viewer, path(RESULTS_FOLDER, EXECRESULT_NAME)));
}

ResultViewerResult errorLogFram() {
    const FileViewer viewer{layoutOf("エラーログファイル", 600, 540, 25, 25, false), std::nullopt, errorLogTable};
    // Takes `readFailed` in place of `failed`, so other failures of the viewer do not reach the
    // caller.
    return {runFileViewer(viewer, path(LOG_FOLDER, ERROR_LOG_NAME)).readFailed};
}

ResultViewerResult advertAmazonFileFram(const std::string& outKind) {
    try {
        const bool isNew = outKind == "New";
        // Checked before the dialog opens; the throw is caught below, logged and returned as
        // failed.
        if (!isNew && outKind != "Old") throw std::invalid_argument("no upload file kind " + outKind);
        const std::string name(isNew ? AMAZON_NEW_NAME : AMAZON_OLD_NAME);
        const std::optional<std::string> chosen =
            getFileName("出稿", path(RESULTS_FOLDER, "") + "/", name + "_*" + std::string(TXT_EXTENSION));
        if (!chosen) return {};
        // The 26 possible columns of the new-listing files get a wide window and narrow columns,
        // the 4 of the stock files the reverse.
        const FileViewer viewer{isNew ? layoutOf("出稿ファイル", 1220, 585, 10, 28, true)
                                      : layoutOf("出稿ファイル", 950, 585, 20, 28, true),
                                "出稿ファイル", [isNew](const ViewerText& lines) {
                                    // Each branch makes its own call because the two title arrays
                                    // differ in size and so in type.
                                    return isNew ? uploadTable(lines, AMAZON_NEW_TITLE)
                                                 : uploadTable(lines, AMAZON_OLD_TITLE);
                                }};
        return fromViewer(runFileViewer(viewer, *chosen));
    } catch (...) {
        // Reached by what is thrown in this function, such as an unknown kind; runFileViewer logs
        // its own failures.
        logCaughtFailure(91, OTHER_ERROR);
        return {true};
    }
}

ResultViewerResult advertPriceFileFram() {
    const std::optional<std::string> chosen = getFileName("価格改定", path(PRICE_FOLDER, "") + "/",
                                                          std::string(PRICE_NAME) + "_*" + std::string(TXT_EXTENSION));
    // Choosing no file returns the default result, which is not a failure.
    if (!chosen) return {};
    const FileViewer viewer{layoutOf("価格改定ファイル", 1200, 540, 15, 25, true), "価格改定ファイル", priceTable};
    return fromViewer(runFileViewer(viewer, *chosen));
}

}  // namespace torineo
