/*
 * Opens four file dialogs through the program's own commands and checks which folder each starts
 * in and which file names its filter lets through. The fixture puts the same six files in three
 * folders, so the differences between the lists come from the filters alone. Each parameterized
 * case names a folder, the expected names and a command to run. The command blocks in its dialog
 * while a ModalAnswer callback reads the folder and the list, then rejects the dialog so that the
 * command returns. The comparisons run after that, on the values the callback left behind.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "core/paths.h"
#include "inventory/invent_report.h"
#include "support/qt_test_app.h"
#include "support/work_dir.h"
#include "windows/result_viewers.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;

// The names the dialog's file list shows in its folder.
QStringList listedNames(QFileDialog& dialog) {
    // A dialog without this list view gives an empty list, which the waiting loop treats as not
    // loaded yet.
    auto* list = dialog.findChild<QListView*>("listView");
    if (list == nullptr) return {};
    // The model's top is not the shown folder, so rows are counted and read under the view's root
    // index.
    const QModelIndex folder = list->rootIndex();
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(folder); ++row) {
        names << list->model()->index(row, 0, folder).data().toString();
    }
    // Sorting by character code makes the result independent of the view's order; the expected
    // lists must be written the same way, with Amazon新規 before Amazon更新 and メモ before 価格改定.
    names.sort();
    return names;
}

// The list fills in the background: what it shows once `expected` is there
// (or after five seconds), with a moment more for names that should not come.
QStringList listingOnceLoaded(QFileDialog& dialog, const QStringList& expected) {
    QElapsedTimer clock;
    clock.start();
    while (listedNames(dialog) != expected && clock.elapsed() < 5000) QTest::qWait(20);
    QTest::qWait(200);
    return listedNames(dialog);
}

struct DialogCase {
    const char* name;
    const char* folder;
    QStringList expected;
    std::function<void()> open;  // through the program's own command
};

class FileDialogs : public ::testing::TestWithParam<DialogCase> {
protected:
    FileDialogs() {
        test::testApplication();
        for (const char* folder : {"resultsFolder", "priceFolder", "reports"}) {
            fs::create_directory(work.path() / fs::u8path(folder));
            for (const char* file :
                 {"Amazon新規_20240501093000.txt", "Amazon新規_20240502093000.txt", "Amazon更新_20240501093000.txt",
                  "価格改定_20240501093000.txt", "検索結果.csv", "メモ.txt"}) {
                test::writeFileBytes(work.path() / fs::u8path(folder) / fs::u8path(file), "x\r\n");
            }
        }
    }
    test::TempWorkDir work;
    test::ScopedQtUi qt;
};

TEST_P(FileDialogs, ListTheFilesTheirFilterNames) {
    const DialogCase& dialogCase = GetParam();
    QString folder;
    QStringList listed;
    test::ModalAnswer answer([&](QDialog& dialog) {
        auto& fileDialog = dynamic_cast<QFileDialog&>(dialog);
        folder = fileDialog.directory().absolutePath();
        listed = listingOnceLoaded(fileDialog, dialogCase.expected);
        // Rejecting counts as a cancelled choice, which each command must report as not failed.
        dialog.reject();
    });

    dialogCase.open();

    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(fs::path(folder.toStdString()), work.path() / dialogCase.folder);
    EXPECT_EQ(listed.join(" | ").toStdString(), dialogCase.expected.join(" | ").toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, FileDialogs,
    ::testing::Values(DialogCase{"NewListingFiles",
                                 "resultsFolder",
                                 {"Amazon新規_20240501093000.txt", "Amazon新規_20240502093000.txt"},
                                 [] { EXPECT_FALSE(advertAmazonFileFram("New").failed); }},
                      DialogCase{"StockUpdateFiles",
                                 "resultsFolder",
                                 {"Amazon更新_20240501093000.txt"},
                                 [] { EXPECT_FALSE(advertAmazonFileFram("Old").failed); }},
                      DialogCase{"PriceRuleFiles",
                                 "priceFolder",
                                 {"価格改定_20240501093000.txt"},
                                 [] { EXPECT_FALSE(advertPriceFileFram().failed); }},
                      DialogCase{
                          "ListingReport",
                          "reports",
                          {"Amazon新規_20240501093000.txt", "Amazon新規_20240502093000.txt",
                           "Amazon更新_20240501093000.txt", "メモ.txt", "価格改定_20240501093000.txt", "検索結果.csv"},
                          [] {
                              // This command is given its folder, built from the current
                              // directory, so the case passes only when that is the work
                              // directory.
                              std::string folder = fromPath(fs::current_path() / "reports") + "/";
                              EXPECT_FALSE(readInventReport(folder).failed);
                          }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torineo
