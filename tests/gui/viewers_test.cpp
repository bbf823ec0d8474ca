/*
 * Opens the result, upload file and error log viewers through their commands and checks what the
 * user sees in them. Each test first writes the file to show, then builds a ModalScript listing
 * the windows to expect and what to do in each, and only then runs the command, which the script
 * answers while it waits. Expectations inside a step run only if that step is reached, so
 * script.finished() is checked afterwards to show that none was left out.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>

#include "core/paths.h"
#include "support/qt_modal_script.h"
#include "support/viewer_files.h"
#include "support/work_dir.h"
#include "windows/result_viewers.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::answer;
using test::child;
using test::inViewer;
using test::ModalScript;
using test::press;

// A relative path, resolved against the temporary work folder. u8path() reads the literal as
// UTF-8, so the Japanese name does not depend on the system's narrow encoding.
const fs::path SEARCH_RESULT = fs::u8path("resultsFolder/検索結果.csv");

class Viewers : public ::testing::Test {
protected:
    Viewers() { test::testApplication(); }
    // Declared before qt, so it is destroyed after it: the folder outlives the Qt side of the
    // test.
    test::TempWorkDir work;
    test::ScopedQtUi qt;
};

TEST_F(Viewers, TableShowsTheFileAndDeleteAsksFirst) {
    test::writeBytesInFolder(SEARCH_RESULT,
                             "\xEF\xBB\xBF"
                             "検索キーワード,商品名\r\n山田,カメラ\r\n佐藤,レンズ\r\n");
    // Four steps in order: Delete answered with Cancel, then the viewer again with the file still
    // there, then Delete answered with OK. That is why the question is expected twice and the file
    // is gone at the end.
    ModalScript script({inViewer([](QWidget& w) {
                            EXPECT_EQ(w.windowTitle(), "表示");
                            EXPECT_EQ(child<QLabel>(w, "caption").text(), "検索結果ファイル");
                            auto& table = child<QTableView>(w, "table");
                            QAbstractItemModel& model = *table.model();
                            // The file starts with a byte order mark; the heading is equal only if
                            // the mark was taken off the first field.
                            EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "検索キーワード");
                            EXPECT_EQ(model.rowCount(), 2);
                            EXPECT_EQ(model.index(1, 1).data().toString(), "レンズ");
                            // Tests the single flag, so a vertical alignment held in the same
                            // value does not matter.
                            EXPECT_TRUE(model.index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                                        Qt::AlignLeft);
                            EXPECT_FALSE(table.verticalHeader()->isVisible());
                            test::screenshot(w, "search_result_viewer");
                            press(w, "deleteButton");
                        }),
                        answer(QMessageBox::Cancel), inViewer([](QWidget& w) {
                            EXPECT_TRUE(fs::exists(SEARCH_RESULT));
                            press(w, "deleteButton");
                        }),
                        answer(QMessageBox::Ok)});

    EXPECT_FALSE(searchResultFram().failed);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.messages, (QStringList{"本当に削除してもよろしいですか?", "本当に削除してもよろしいですか?"}));
    EXPECT_FALSE(fs::exists(SEARCH_RESULT));
}

TEST_F(Viewers, LargeFileLoadKeepsTheWindowAnsweringAndCanBeCancelled) {
    // The literal is split after the byte order mark because a hex escape swallows the hex digits
    // behind it: "\xBFa" would be read as one escape.
    std::string text =
        "\xEF\xBB\xBF"
        "a,b,c\r\n";
    // Rows enough for the load to outlast the progress window's event passes.
    for (int i = 0; i < 1000000; ++i) text += "山田,x" + std::to_string(i) + ",カメラ\r\n";
    test::writeBytesInFolder(SEARCH_RESULT, text);
    QString counterSeen;
    // The user presses "Cancel" once the counter has started.
    ModalScript script({{[](QWidget& w) {
                             auto* progress = qobject_cast<ProgressWidget*>(&w);
                             return progress != nullptr && !progress->counter().text().isEmpty();
                         },
                         [&](QWidget& w) {
                             // Read before the press, since the press brings up the question and
                             // the load may be over after it.
                             counterSeen = child<QLineEdit>(w, "counter").text();
                             press(w, "cancelButton");
                         }},
                        answer(QMessageBox::Ok)});

    // A load the user cancels is not a failure, and the file stays as it was.
    EXPECT_FALSE(searchResultFram().failed);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.messages, QStringList{"本当に中断してもよろしいですか?"});
    // The total counts the data rows alone; with the heading line it would be 1000001.
    EXPECT_TRUE(counterSeen.endsWith("/1000000")) << counterSeen.toStdString();
    EXPECT_TRUE(fs::exists(SEARCH_RESULT));
}

TEST_F(Viewers, RowsWiderThanTheHeadingsAddColumnsAndEachRowShowsItsOwnLine) {
    std::string text =
        "\xEF\xBB\xBF"
        "a,b\r\n";
    // The second field is quoted and holds a comma: row 5 is x5 and "y, 5". Splitting at every
    // comma would make three fields of it.
    for (int i = 0; i < 1000; ++i) text += "x" + std::to_string(i) + ",\"y, " + std::to_string(i) + "\"\r\n";
    // The last row is the only one with four fields, so it alone widens the table to four columns.
    // The blank line after it must not become a row: 1000 rows and this one make 1001.
    text += "w,v,u,t\n\r\n";
    test::writeBytesInFolder(SEARCH_RESULT, text);
    ModalScript script({inViewer([](QWidget& w) {
        auto& table = child<QTableView>(w, "table");
        QAbstractItemModel& model = *table.model();
        table.scrollToBottom();
        test::screenshot(w, "search_result_viewer_scrolled");
        EXPECT_EQ(model.rowCount(), 1001);
        EXPECT_EQ(model.columnCount(), 4);
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "b");
        // Columns beyond the headings in the file have an empty heading.
        EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "");
        // The rows are read out of order, 999, 3, 1000 and 999 again, after scrolling to the end.
        // A model that gives back the line it read last would fail here.
        EXPECT_EQ(model.index(999, 1).data().toString(), "y, 999");
        EXPECT_EQ(model.index(3, 0).data().toString(), "x3");
        // Row 3 has two fields, so its cells in the added columns are empty.
        EXPECT_EQ(model.index(3, 3).data().toString(), "");
        EXPECT_EQ(model.index(1000, 3).data().toString(), "t");
        EXPECT_EQ(model.index(999, 0).data().toString(), "x999");
        press(w, "quitButton");
    })});

    EXPECT_FALSE(searchResultFram().failed);
    EXPECT_TRUE(script.finished());
}

TEST_F(Viewers, UploadFileShowsRowNumbersAndCountsItsLines) {
    const fs::path file = fs::u8path("resultsFolder/Amazon新規_20240501093000.txt");
    test::writeSystemText(file, test::uploadFileText(3));
    // The dialog is answered by a user picking the file.
    ModalScript script({{[](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                         [&](QWidget& w) {
                             auto& dialog = dynamic_cast<QFileDialog&>(w);
                             EXPECT_EQ(dialog.windowTitle(), "出稿ファイルの取得");
                             // The dialog gets the full path, so the choice does not depend on the
                             // folder it opens in.
                             dialog.selectFile(QString::fromStdString(fromPath(work.path() / file)));
                             // accept() is protected in QFileDialog but public in QDialog, hence
                             // the cast. The call is virtual, so the file dialog's own version
                             // still runs.
                             static_cast<QDialog&>(dialog).accept();
                         }},
                        inViewer([](QWidget& w) {
                            auto& table = child<QTableView>(w, "table");
                            EXPECT_TRUE(table.verticalHeader()->isVisible());
                            EXPECT_EQ(table.model()->columnCount(), 26);
                            EXPECT_EQ(table.model()->rowCount(), 3);
                            // Row numbers start at 1, so section 2 reads 3.
                            EXPECT_EQ(table.model()->headerData(2, Qt::Vertical).toInt(), 3);
                            test::screenshot(w, "listing_file_viewer");
                            press(w, "quitButton");
                        })});

    EXPECT_FALSE(advertAmazonFileFram("New").failed);
    EXPECT_TRUE(script.finished());
}

TEST_F(Viewers, ErrorLogShowsTimeAndMessageColumns) {
    // The log has no heading line, so both lines are data and the headings must come from the
    // viewer. The second line begins with a comma: its time is empty and its message is still in
    // column 1.
    test::writeSystemText(std::filesystem::u8path("logFolder/errFile.csv"),
                          "2024/05/01 09:30:00,トリネオ検索ツールV1.9.1,videzazI1.5.1\r\n,"
                          "共通情報:商品画像一致率は 実数値を設定して下さい。\r\n");
    ModalScript script({inViewer([](QWidget& w) {
        QAbstractItemModel& model = *child<QTableView>(w, "table").model();
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "発生日時");
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "エラー内容");
        EXPECT_EQ(model.index(1, 1).data().toString(), "共通情報:商品画像一致率は 実数値を設定して下さい。");
        test::screenshot(w, "error_log_viewer");
        press(w, "quitButton");
    })});

    EXPECT_FALSE(errorLogFram().failed);
    EXPECT_TRUE(script.finished());
}

}  // namespace
}  // namespace torineo
