/*
 * Tests the search tool's main window at two levels. The first fixture holds the window handle
 * directly: it compares the layout with a fixed state, then queues user actions on a timer and
 * checks the event that waitForEvent() returns. The second runs searchToolFram with a scripted
 * user, so that typed terms and conditions pass through the window into the run lists, the session
 * and the settings files. In both, the actions have to be arranged before the blocking call,
 * because that call runs the event loop in which they take place.
 */
#include "gui/search_tool_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include "core/constants.h"
#include "gui/theme.h"
#include "searchui/search_tool_fram.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/qt_test_app.h"
#include "support/qt_user_script.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::check;
using test::child;
using test::click;
using test::clickBoxButton;
using test::commitText;
using test::confirm;
using test::rowCentre;
using test::selectRowAndDelete;
using test::typeTerm;
using test::UserScript;

// A filled window whose values differ from box to box where possible, so that a value shown in the
// wrong place is noticed.
SearchMainWindowState sampleState() {
    SearchMainWindowState state;
    SearchConditionFields& f = state.fields;
    f.startPage = "1";
    f.endPage = "3";
    f.minPrice = "1000";
    f.ratingSum = "10";
    f.ratingGood = "98.0";
    f.boundary = "50.0";
    f.remainingTime = "2";
    // One value for each of the boxes daysToShip1 to daysToShip3, in that order.
    f.daysToShip = {"3", "4", "8"};
    f.extractOrder = "新着順";
    f.bidFilter = "すべて";
    f.promptFilter = "即決のみ";
    // Only the first and the fourth condition are set, so a shifted or reversed order of the check
    // boxes would show.
    f.conditionFlags = {true, false, false, true, false, false};
    state.extractOrderMenu.assign(YAHOO_EXTRACT_ORDER_DEFINE.begin(), YAHOO_EXTRACT_ORDER_DEFINE.end());
    state.bidFilterMenu.assign(YAHOO_BID_FILTER_DEFINE.begin(), YAHOO_BID_FILTER_DEFINE.end());
    state.promptFilterMenu.assign(YAHOO_PROMPT_FILTER_DEFINE.begin(), YAHOO_PROMPT_FILTER_DEFINE.end());
    // The second term contains a space and must still fill a single row.
    state.terms = {"出品者A", "キーワード B", "出品者C"};
    return state;
}

// Reads the colour from the painted widget, so style sheets and theme are included. The point
// counts from the widget's own top left corner and must hit the background rather than a letter.
QColor colourAt(QWidget& widget, QPoint where) { return widget.grab().toImage().pixelColor(where); }

QString labelText(const QWidget& window, const QString& name) {
    auto* label = window.findChild<QLabel*>(name);
    return label == nullptr ? QString("<none>") : label->text();
}

class SearchToolWindowTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built.
    SearchToolWindowTest() { test::testApplication(); }
};

TEST_F(SearchToolWindowTest, LayoutAsTheUserKnowsIt) {
    // Building the handle already shows the window and makes it modal; no wait for a command is
    // needed first.
    QtSearchMainWindow handle(sampleState());
    SearchToolWindow& window = handle.window();

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_EQ(window.windowTitle(), "トリネオ検索ツールV1.9.1");
    EXPECT_EQ(window.size(), QSize(990, 510));
    EXPECT_LE(window.layout()->minimumSize().height(), 510);  // nothing is cut off
    EXPECT_EQ(window.font().family(), uiFont().family());
    EXPECT_EQ(window.font().pointSize(), 12);
    EXPECT_EQ(child<QLabel>(window, "heading").text(), "検索ツール");
    EXPECT_EQ(child<QLabel>(window, "heading").font().pointSize(), 18);

    QMenuBar& menuBar = child<QMenuBar>(window, "menuBar");
    ASSERT_EQ(menuBar.actions().size(), 3);
    // In Qt the ampersand marks the next character as the menu's keyboard shortcut and is not
    // displayed.
    EXPECT_EQ(menuBar.actions()[0]->text(), "&操作");
    EXPECT_EQ(menuBar.actions()[1]->text(), "&編集");
    EXPECT_EQ(menuBar.actions()[2]->text(), "&表示");
    QStringList items;
    for (QAction* action : menuBar.actions()[0]->menu()->actions()) items << action->text();
    // The empty text in the middle is the separator, which Qt lists as an action of its own.
    EXPECT_EQ(items, (QStringList{"切替", "", "終了"}));

    struct Input {
        // Also the stem of the label names: "startPage" leads to "startPageCaption" and
        // "startPageUnit".
        const char* name;
        QString caption;
        QString value;
        QString unit;
    };
    const std::vector<Input> inputs = {
        {"startPage", "開始ページ数", "1", "ページ"},
        {"minPrice", "最低出品価格", "1000", "円以上"},
        {"ratingGood", "良い評価の割合", "98.0", "％以上"},
        {"boundary", "即決価格境界値", "50.0", "％以上"},
        {"endPage", "終了ページ数", "3", "ページ"},
        {"ratingSum", "総合評価", "10", "以上"},
        {"remainingTime", "残り時間", "2", "日以下"},
        {"daysToShip1", "1～2日", "3", "日"},
        {"daysToShip2", "2～3日", "4", "日"},
        {"daysToShip3", "3～7日", "8", "日"},
    };
    for (const Input& input : inputs) {
        auto& box = child<QLineEdit>(window, input.name);
        EXPECT_EQ(box.text(), input.value) << input.name;
        // alignment() also carries the vertical flags, so only the horizontal centring bit is
        // compared.
        EXPECT_EQ(box.alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << input.name;
        EXPECT_EQ(labelText(window, QString(input.name) + "Caption"), input.caption) << input.name;
        EXPECT_EQ(labelText(window, QString(input.name) + "Unit"), input.unit) << input.name;
    }
    // Two pixels in from the corner lies beside the caption text, on its background.
    EXPECT_EQ(colourAt(child<QLabel>(window, "startPageCaption"), {2, 2}), QColor("#00B0F0"));
    EXPECT_EQ(colourAt(child<QLabel>(window, "daysToShip3Caption"), {2, 2}), QColor("#00B0F0"));
    // The three columns: left, then middle, then the condition frame.
    EXPECT_LT(child<QLineEdit>(window, "startPage").x(), child<QLineEdit>(window, "endPage").x());
    // x() counts from the parent widget, so the box is mapped to window coordinates before it is
    // compared with the frame.
    EXPECT_LT(child<QLineEdit>(window, "endPage").mapTo(&window, QPoint()).x(),
              child<QGroupBox>(window, "conditionFrame").x());
    EXPECT_EQ(child<QGroupBox>(window, "daysToShipFrame").title(), "発送までの日数");

    struct Menu {
        const char* name;
        QString caption;
        // The number of entries the drop-down must offer, which ties the test to the length of the
        // constant lists used in sampleState().
        int count;
        QString chosen;
    };
    for (const Menu& menu :
         {Menu{"extractOrder", "抽出順", 12, "新着順"}, Menu{"bidFilter", "入札フィルター", 3, "すべて"},
          Menu{"promptFilter", "即決フィルター", 2, "即決のみ"}}) {
        auto& box = child<QComboBox>(window, menu.name);
        EXPECT_EQ(box.count(), menu.count) << menu.name;
        EXPECT_EQ(box.currentText(), menu.chosen) << menu.name;
        EXPECT_EQ(labelText(window, QString(menu.name) + "Caption"), menu.caption) << menu.name;
    }

    EXPECT_EQ(child<QGroupBox>(window, "conditionFrame").title(), "商品状態");
    const QStringList conditionNames = {"未使用",           "未使用に近い", "目立った傷や汚れなし",
                                        "やや傷や汚れあり", "傷や汚れあり", "全体的に状態が悪い"};
    for (int i = 0; i < 6; ++i) {
        // The object names count from 1 and the flags from 0, so the ticked flags 0 and 3 belong
        // to condition1 and condition4.
        auto& box = child<QCheckBox>(window, QString("condition%1").arg(i + 1).toUtf8().constData());
        EXPECT_EQ(box.text(), conditionNames[i]);
        EXPECT_EQ(box.isChecked(), i == 0 || i == 3) << i;
    }

    EXPECT_EQ(child<QLabel>(window, "termCaption").text(), "取得情報");
    EXPECT_EQ(child<QLabel>(window, "editCaption").text(), "編集");
    auto& table = child<QTableWidget>(window, "termTable");
    EXPECT_EQ(table.columnCount(), 1);
    EXPECT_EQ(table.horizontalHeaderItem(0)->text(), "検索キーワード/出品者名");
    EXPECT_TRUE(table.verticalHeader()->isVisible());
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.item(1, 0)->text(), "キーワード B");
    // The division drops the remainder: five whole rows must fit, and part of a sixth may show.
    EXPECT_EQ(table.viewport()->height() / table.verticalHeader()->defaultSectionSize(), 5);
    QHeaderView& header = *table.horizontalHeader();
    // Sampled a tenth of the way in from the left, to stay clear of the header text.
    EXPECT_EQ(colourAt(header, {header.width() / 10, header.height() / 2}), QColor("#cccccc"));
    auto& editBox = child<QPlainTextEdit>(window, "editBox");
    // Counted in the same way, with room for three whole lines of text.
    EXPECT_EQ(editBox.viewport()->height() / editBox.fontMetrics().lineSpacing(), 3);

    // The commands, top to bottom, in the frame "操作" to the right of the edit box.
    EXPECT_EQ(child<QGroupBox>(window, "operationFrame").title(), "操作");
    EXPECT_GT(child<QGroupBox>(window, "operationFrame").x(), editBox.x());
    QStringList buttons;
    // findChildren follows the object tree and not the screen, so the positions of the buttons are
    // compared separately below.
    for (auto* button : child<QGroupBox>(window, "operationFrame").findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    EXPECT_EQ(buttons, (QStringList{"追加", "削除", "切替", "抽出"}));
    auto& add = child<QPushButton>(window, "addButton");
    auto& remove = child<QPushButton>(window, "deleteButton");
    auto& extract = child<QPushButton>(window, "extractButton");
    EXPECT_LT(add.y(), remove.y());
    EXPECT_LT(remove.y(), extract.y());
    EXPECT_EQ(colourAt(extract, {extract.width() / 8, extract.height() / 2}), QColor("blue"));
}

TEST_F(SearchToolWindowTest, ACommandGivesEverythingOnScreen) {
    QtSearchMainWindow handle(sampleState());
    SearchToolWindow& window = handle.window();
    auto& table = child<QTableWidget>(window, "termTable");
    // waitForEvent() blocks, so the user's actions are queued first and run inside its event loop.
    // The click on the add button comes last because it ends the wait.
    QTimer::singleShot(0, [&] {
        auto& startPage = child<QLineEdit>(window, "startPage");
        startPage.selectAll();
        // Typed over the selected "1". The window passes on "2x" as it stands; judging whether it
        // is a number is left to the caller.
        QTest::keyClicks(&startPage, "2x");
        // Committed text is inserted beside what the box holds, without replacing it, so "4" and
        // the full-width "５" give "4５".
        commitText(child<QLineEdit>(window, "daysToShip2"), "５");
        child<QComboBox>(window, "extractOrder").setCurrentText("人気順");
        // One press of the down key moves from "すべて" to the next entry, "入札中".
        QTest::keyClick(&child<QComboBox>(window, "bidFilter"), Qt::Key_Down);
        QTest::mouseClick(&child<QCheckBox>(window, "condition6"), Qt::LeftButton);
        // The leading space and the full-width space at the end must reach the caller untrimmed.
        commitText(child<QPlainTextEdit>(window, "editBox"), " 出品者Ｄ\u3000");
        // Row 2 is clicked before row 0, yet the event must list the rows in ascending order as 0
        // and 2.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowCentre(table, 2));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(table, 0));
        QTest::mouseClick(&child<QPushButton>(window, "addButton"), Qt::LeftButton);
    });

    const SearchMainWindowEvent event = handle.waitForEvent();

    EXPECT_EQ(event.command, SearchMainCommand::Add);
    EXPECT_EQ(event.fields.startPage, "2x");
    // Fields the user left alone are reported as well, so the caller gets the whole screen with
    // every command.
    EXPECT_EQ(event.fields.endPage, "3");
    EXPECT_EQ(event.fields.ratingGood, "98.0");
    EXPECT_EQ(event.fields.daysToShip, (std::array<std::string, 3>{"3", "4５", "8"}));
    EXPECT_EQ(event.fields.extractOrder, "人気順");
    EXPECT_EQ(event.fields.bidFilter, "入札中");
    EXPECT_EQ(event.fields.promptFilter, "即決のみ");
    EXPECT_EQ(event.fields.conditionFlags, (std::array<bool, 6>{true, false, false, true, false, true}));
    EXPECT_EQ(event.editText, " 出品者Ｄ\u3000");
    EXPECT_EQ(event.selectedRows, (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(window.isVisible());

    // New terms replace the old rows and drop the selection, so rows 0 and 2 chosen earlier cannot
    // carry over to a list of one.
    handle.showTerms({"X"});
    handle.clearEditBox();
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.item(0, 0)->text(), "X");
    EXPECT_TRUE(table.selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(child<QPlainTextEdit>(window, "editBox").toPlainText().isEmpty());
}

TEST_F(SearchToolWindowTest, EachCommandIsReportedAsItself) {
    QtSearchMainWindow handle(sampleState());
    SearchToolWindow& window = handle.window();
    // Pairs a user action with the command it must be reported as. Button and menu item for
    // changing the tool have to give the same one.
    const std::vector<std::pair<std::function<void()>, SearchMainCommand>> commands = {
        {[&] { QTest::mouseClick(&child<QPushButton>(window, "deleteButton"), Qt::LeftButton); },
         SearchMainCommand::Delete},
        {[&] { QTest::mouseClick(&child<QPushButton>(window, "extractButton"), Qt::LeftButton); },
         SearchMainCommand::Extract},
        {[&] { QTest::mouseClick(&child<QPushButton>(window, "changeToolButton"), Qt::LeftButton); },
         SearchMainCommand::ChangeTool},
        {[&] { window.findChild<QAction*>("changeToolAction")->trigger(); }, SearchMainCommand::ChangeTool},
        {[&] { window.findChild<QAction*>("quitAction")->trigger(); }, SearchMainCommand::Quit},
        // Enter in an input box presses no button; Escape does not end the tool.
        {[&] {
             QTest::keyClick(&child<QLineEdit>(window, "minPrice"), Qt::Key_Return);
             QTest::keyClick(&window, Qt::Key_Escape);
             // Still waiting after both keys means that neither was taken as a command, so the
             // event that follows can only come from close().
             EXPECT_TRUE(window.waitingForCommand());
             window.close();
         },
         SearchMainCommand::Closed},
    };
    // A single window serves all the commands in turn, which shows that it can be waited on again
    // after each. Closing has to stay last, since it ends the window for good.
    for (const auto& [act, command] : commands) {
        QTimer::singleShot(0, act);
        EXPECT_EQ(handle.waitForEvent().command, command);
    }
    EXPECT_FALSE(window.isVisible());
    // Once closed, the window reports the close box at once.
    EXPECT_EQ(handle.waitForEvent().command, SearchMainCommand::Closed);
}

class SearchToolFramQtTest : public ::testing::Test {
protected:
    SearchToolFramQtTest() {
        // The options are saved under defFolder when the window ends, so the settings folder must
        // exist before a test starts.
        work.makeSettingsFolder();
        comdef_Ty& c = session.stcOption.comdef;
        // Valid values throughout, so that the window opens cleanly and a refusal can only come
        // from what a test types.
        c.yahooStartPageNum = 1;
        c.yahooEndPageNum = 2;
        c.yahooMinPrice = 500;
        c.yahooRatingSum = 0;
        c.yahooRatingGood = 95.0;
        c.yahooBoundary = 10.0;
        c.yahooExtractOrder = "おすすめ順";
        c.yahooBidFilter = "すべて";
        c.yahooPromptFilter = "すべて";
        c.yahooRemainingTime = 3;
        // Filled because the window shows these three values as well, next to the conditions from
        // comdef.
        session.stcOption.daysToShip = {3, 4, 8};
    }
    test::TempWorkDir work;
    Session session;
    SearchRunLists run;
    test::ScopedQtUi qtUi;
};

TEST_F(SearchToolFramQtTest, TermsTypedAndDeletedThenExtractRequestsARun) {
    QStringList tableSeen;
    // The first press of the extract button meets an empty list and brings up the message that
    // confirm() closes. Afterwards two terms are added, one is refused as a duplicate, row 0 is
    // deleted, and the second press starts the run.
    UserScript script({
        click("extractButton"),
        confirm(),
        typeTerm("出品者A"),
        typeTerm("キーワード　B\n"),
        typeTerm("出品者A"),  // already held: stays in the edit box
        check([&](QWidget& window) {
            // Records the table rows first and the edit box last, so the third entry of tableSeen
            // is the refused term and not a third row.
            auto& table = child<QTableWidget>(window, "termTable");
            for (int row = 0; row < table.rowCount(); ++row) tableSeen << table.item(row, 0)->text();
            tableSeen << child<QPlainTextEdit>(window, "editBox").toPlainText();
            // With the box emptied, this press of the add button has nothing to add, and the list
            // must stay at two terms.
            child<QPlainTextEdit>(window, "editBox").clear();
            QTest::mouseClick(&child<QPushButton>(window, "addButton"), Qt::LeftButton);
        }),
        selectRowAndDelete(0),
        click("extractButton"),
    });

    // Returns only after the window has ended, so the whole script has to play while this call
    // runs.
    const SearchToolFramResult result = searchToolFram(run, session);

    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.runRequested);
    EXPECT_EQ(script.messages, QStringList{"取得情報を読み込んでから、実行して下さい。"});
    EXPECT_EQ(tableSeen, (QStringList{"出品者A", "キーワード　B", "出品者A"}));
    // The line break typed after the term is gone, while the full-width space inside it is kept.
    // "出品者A" was in row 0 and has been deleted.
    EXPECT_EQ(run.stcGetInfo, std::vector<std::string>{"キーワード　B"});
    // The list for the run is built from the remaining terms, one entry for the single term left.
    ASSERT_EQ(run.stcExecInfo.size(), 1u);
    EXPECT_EQ(run.stcExecInfo[0].getInfo, "キーワード　B");
    // A window left modal here would block whatever the tool opens next.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("defFolder/共通定義.txt")));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("defFolder/define.ini")));
}

TEST_F(SearchToolFramQtTest, ALetterInTheStartPageEndsTheWindowWithFailure) {
    UserScript script({{false, [](QWidget& window) {
                            // The letter joins the page number already in the box. Quitting also
                            // reads the conditions, so the mistake is found although no run was
                            // requested.
                            QTest::keyClicks(&child<QLineEdit>(window, "startPage"), "a");
                            window.findChild<QAction*>("quitAction")->trigger();
                        }}});

    const SearchToolFramResult result = searchToolFram(run, session);

    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(test::loggedMessages(),
              std::vector<std::string>{"共通情報:ヤフオク開始ページ数は 整数値を設定して下さい。"});
    // The options as they stood are saved before the tool ends; the refused start page is not among them.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("defFolder/共通定義.txt")));
    // This is still the value set by the fixture, so the refused text did not overwrite the number
    // in the session.
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SearchToolFramQtTest, TheCloseBoxEndsTheWindowWithoutARun) {
    // The script has no steps, so neither a button nor a menu item is used before the window ends.
    UserScript script({});

    const SearchToolFramResult result = searchToolFram(run, session);

    EXPECT_FALSE(result.failed);
    // Closing is a normal ending: it is not a failure, and the caller must not start a run because
    // of it.
    EXPECT_FALSE(result.runRequested);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The settings are written on this way out too, not only when a run is requested.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path("defFolder/define.ini")));
}

}  // namespace
}  // namespace torineo
