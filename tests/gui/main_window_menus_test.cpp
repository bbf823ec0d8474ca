/*
 * Opens the real main window through searchToolFram and checks the entries of its edit and view
 * menus, then opens one editor from the menu and quits. searchToolFram blocks until the window is
 * left, so both scripts are installed before the call: user acts on the main window, editor on the
 * dialog that opens over it. What they saw is compared after the call has returned.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "searchui/search_tool_fram.h"
#include "settings/session.h"
#include "support/main_window_options.h"
#include "support/qt_modal_script.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::child;
using test::inEditor;
using test::ModalScript;

// The entries of a menu as the user reads them, "---" for a separator.
QStringList entriesOf(QWidget& window, const char* menuName) {
    QStringList entries;
    for (QAction* action : child<QMenu>(window, menuName).actions()) {
        entries << (action->isSeparator() ? QString("---") : action->text());
    }
    return entries;
}

class MainWindowMenus : public ::testing::Test {
protected:
    MainWindowMenus() {
        test::testApplication();
        work.makeSettingsFolder();
        // The session must hold these options before it is handed to searchToolFram.
        test::setOptionsTheMainWindowAccepts(session.stcOption);
    }
    test::TempWorkDir work;
    Session session;
    SearchRunLists run;
    test::ScopedQtUi qt;
};

TEST_F(MainWindowMenus, EditAndViewMenusHoldTheirEntriesAndOpenTheirWindows) {
    bool blackListShown = false;
    // The first step ends by opening the editor; the second, which quits, is for the main window
    // once the editor has closed.
    test::UserScript user({test::check([](QWidget& w) {
                               EXPECT_EQ(child<QMenu>(w, "editMenu").title(), "&編集");
                               EXPECT_EQ(child<QMenu>(w, "viewMenu").title(), "&表示");
                               EXPECT_EQ(entriesOf(w, "editMenu"),
                                         (QStringList{"ブラックリスト1", "ブラックリスト2", "除外キーワード",
                                                      "オークションID", "---", "価格設定項目", "販売価格設定テーブル",
                                                      "赤字ストッパー", "コメント", "---", "Amazon情報", "検索条件"}));
                               EXPECT_EQ(entriesOf(w, "viewMenu"),
                                         (QStringList{"出稿ファイル", "価格改定ファイル", "---", "検索結果ファイル",
                                                      "実行結果ファイル", "---", "エラーログファイル"}));
                               w.findChild<QAction*>("editBlackList1Action")->trigger();
                           }),
                           test::check([](QWidget& w) { w.findChild<QAction*>("quitAction")->trigger(); })});
    // The editor opens over the main window; its close box returns to it.
    ModalScript editor({inEditor([&](QWidget& w) {
        // Only noted here and checked at the end, so that an editor that never opened fails the
        // test as well.
        blackListShown = w.windowTitle() == "テーブル編集";
        w.close();
    })});

    const SearchToolFramResult result = searchToolFram(run, session);

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(blackListShown);
    // True only if the quitting step ran too, which shows that the main window was usable again
    // after the editor.
    EXPECT_TRUE(user.finished());
}

}  // namespace
}  // namespace torineo
