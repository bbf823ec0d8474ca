/*
 * Drives the main window's loop through scripted steps, each of which edits the screen and then
 * gives one command, and checks the term lists, the options in memory and the two settings files.
 * A command other than the close box first checks the conditions on screen and takes them over,
 * and only then acts. The term list and the record list must stay parallel throughout. Closing,
 * quitting and a run request write both files; a command that fails leaves define.ini unwritten
 * but still saves the options. Tests that look at saved values read them back into an empty
 * session.
 */
#include "searchui/search_tool_fram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "auction/search_address.h"
#include "core/site_addresses.h"
#include "settings/common_option.h"
#include "settings/define_ini.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

using test::loggedMessages;
using test::ScriptedMainWindowScreen;
using test::ScriptedMainWindowStep;
using Command = SearchMainCommand;

const std::filesystem::path COMMON_PATH = std::filesystem::u8path("defFolder/共通定義.txt");
const std::filesystem::path DEFINE_PATH = std::filesystem::u8path("defFolder/define.ini");
const std::string START_PAGE_NOT_INTEGER = "共通情報:ヤフオク開始ページ数は 整数値を設定して下さい。";

// The empty edit leaves the screen as the previous step left it, so what was typed or selected
// before is still there.
ScriptedMainWindowStep give(Command command) { return {{}, command}; }

ScriptedMainWindowStep typeAndGive(const std::string& text, Command command) {
    // The text is captured by value because the step runs later, inside searchToolFram, when the
    // caller's argument may be gone.
    return {[text](ScriptedMainWindowScreen& screen) { screen.editText = text; }, command};
}

ScriptedMainWindowStep selectAndDelete(const std::vector<std::size_t>& rows) {
    return {[rows](ScriptedMainWindowScreen& screen) { screen.selectedRows = rows; }, Command::Delete};
}

ScriptedMainWindowStep setStartPage(const std::string& text, Command command) {
    return {[text](ScriptedMainWindowScreen& screen) { screen.fields.startPage = text; }, command};
}

std::vector<std::string> recordTermsOf(const SearchRunLists& lists) {
    std::vector<std::string> terms;
    // Terms as the records hold them, for comparison with stcGetInfo: equal lists mean that each
    // record still stands beside its own term.
    for (const execInfo_Ty& record : lists.stcExecInfo) terms.push_back(record.getInfo.value_or("<absent>"));
    return terms;
}

void setUsualOptions(option_Ty& options) {
    comdef_Ty& c = options.comdef;
    c.yahooStartPageNum = 1;
    c.yahooEndPageNum = 3;
    c.yahooMinPrice = 1000;
    c.yahooRatingSum = 10;
    c.yahooRatingGood = 98.0;
    c.yahooBoundary = 50.0;
    c.yahooExtractOrder = "おすすめ順";
    c.yahooBidFilter = "すべて";
    c.yahooPromptFilter = "すべて";
    c.yahooRemainingTime = 3;
    // Three entries are needed: the window cannot open with fewer, as the last test shows.
    options.daysToShip = {3, 4, 8};
    // Reading the file back needs all six comments.
    options.yahooComment = {"新品", "ほぼ新品", "美品", "やや傷", "傷", "難あり"};
}

class SearchToolFramTest : public ::testing::Test {
protected:
    SearchToolFramTest() {
        work.makeSettingsFolder();
        // Sets state outside the fixture. An extract command returns base addresses for its
        // searches, and these made-up hosts keep them apart from the real sites.
        setSiteAddresses({"https://auction.test", "https://item.test", "https://market.test"});
        setUsualOptions(session.stcOption);
    }
    // Terms held before the window opens, with records built as the window builds them.
    void holdTerms(const std::vector<std::string>& terms) {
        // Fills both lists directly instead of going through the add command, so a test can start
        // with terms without relying on the code that it checks.
        for (const std::string& term : terms) {
            lists.stcGetInfo.push_back(term);
            execInfo_Ty record;
            record.getInfo = term;
            lists.stcExecInfo.push_back(record);
        }
    }
    SearchToolFramResult run(std::vector<ScriptedMainWindowStep> steps) {
        // Replaces whatever an earlier run left in the queue. Tests that call run() in a loop need
        // this, since a window that ends early leaves its later steps behind.
        ui.mainWindowSteps.assign(steps.begin(), steps.end());
        return searchToolFram(lists, session);
    }
    bool settingsWritten() const {
        // True as soon as either file exists, so expecting false demands that neither was written.
        return std::filesystem::exists(COMMON_PATH) || std::filesystem::exists(DEFINE_PATH);
    }
    // Reads both files back into a fresh state.
    void readBack() {
        // Throws away the options in memory first; after this call the session shows only what the
        // files hold. A failed read ends this helper, not the test that called it.
        session = Session{};
        ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        ASSERT_FALSE(readDefineIni(session.stcDefineIni).failed);
    }

    test::TempWorkDir work;
    Session session;
    SearchRunLists lists;
    test::ScopedScriptedUi scripted;
    test::ScriptedUi& ui = scripted.ui;
};

TEST_F(SearchToolFramTest, OpensWithTheOptionsAndFlagsAndWritesBothFilesWhenClosed) {
    session.stcDefineIni.yahooUsedGood2Status = true;
    holdTerms({"出品者A", "キーワード B"});

    // With no steps at all, the scripted window closes by itself, which stands for a user who
    // opens the tool and shuts it again.
    const SearchToolFramResult result = run({});

    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.runRequested);
    ASSERT_EQ(ui.shownOf("mainwindow").size(), 1u);
    const SearchConditionFields& shown = ui.mainWindow.fields;
    EXPECT_EQ(shown.startPage, "1");
    EXPECT_EQ(shown.endPage, "3");
    EXPECT_EQ(shown.minPrice, "1000");
    EXPECT_EQ(shown.ratingSum, "10");
    EXPECT_EQ(shown.ratingGood, "98.0");  // a real keeps its point, or the next command would fail it
    EXPECT_EQ(shown.boundary, "50.0");
    EXPECT_EQ(shown.remainingTime, "3");
    EXPECT_EQ(shown.daysToShip, (std::array<std::string, 3>{"3", "4", "8"}));
    EXPECT_EQ(shown.extractOrder, "おすすめ順");
    // Only one status was switched on above, yet two flags are shown: the other comes from the
    // defaults of a new session.
    EXPECT_EQ(shown.conditionFlags, (std::array<bool, 6>{true, false, false, false, true, false}));
    EXPECT_EQ(ui.mainWindow.terms, lists.stcGetInfo);
    EXPECT_FALSE(ui.mainWindow.open);
    EXPECT_TRUE(std::filesystem::exists(COMMON_PATH));
    EXPECT_TRUE(std::filesystem::exists(DEFINE_PATH));
    EXPECT_TRUE(loggedMessages().empty());
}

// Trailing blanks, the full-width one and line breaks included, are cut from the term, while the
// full-width blank inside it stays. The new record takes its page range, 2 to 5, from the options.
TEST_F(SearchToolFramTest, AddAppendsTheTermWithAFreshRecordAndEmptiesTheEditBox) {
    session.stcOption.comdef.yahooStartPageNum = 2;
    session.stcOption.comdef.yahooEndPageNum = 5;
    holdTerms({"出品者A"});

    const SearchToolFramResult result =
        run({typeAndGive("キーワード　B \u3000\r\n\t", Command::Add), give(Command::Quit)});

    EXPECT_FALSE(result.failed);
    EXPECT_EQ(lists.stcGetInfo, (std::vector<std::string>{"出品者A", "キーワード　B"}));
    ASSERT_EQ(lists.stcExecInfo.size(), 2u);
    const execInfo_Ty& added = lists.stcExecInfo[1];
    EXPECT_EQ(added.getInfo, "キーワード　B");
    EXPECT_EQ(added.startYahooPage, 2);
    EXPECT_EQ(added.endYahooPage, 5);
    EXPECT_FALSE(added.startDateTime.has_value());
    EXPECT_FALSE(added.endDateTime.has_value());
    // Ten counters start at 0, exitYahooPage among them. Preparing a run builds the records anew
    // and sets that one to 1, so the two kinds of fresh record are not interchangeable.
    for (const auto& counter : {added.exitYahooPage, added.allResultRow, added.exitYahooRow, added.exitAmazonRow,
                                added.exitResultRow, added.subTotalResult, added.advertOutputEnt, added.subTotalAdvert,
                                added.priceOutputEnt, added.subTotalPrice}) {
        EXPECT_EQ(counter, 0);
    }
    EXPECT_EQ(ui.mainWindow.terms, lists.stcGetInfo);
    EXPECT_EQ(ui.mainWindow.editText, "");
}

// The tab becomes one blank and the pair \r\n also just one, not two. The last line break is cut
// as trailing, while the blank in front stays part of the term.
TEST_F(SearchToolFramTest, ATabOrALineBreakPastedInsideATermIsABlank) {
    const SearchToolFramResult result =
        run({typeAndGive(" カメラ\tレンズ\r\n中古\n", Command::Add), give(Command::Quit)});

    EXPECT_FALSE(result.failed);
    EXPECT_EQ(lists.stcGetInfo, std::vector<std::string>{" カメラ レンズ 中古"});
}

// A term is compared after its trailing blanks are cut: "出品者A \n" becomes "出品者A", which is already
// held, so nothing is added. The edit box is emptied only when a term was added; otherwise it
// keeps the text exactly as typed, blanks included, and no popup appears.
TEST_F(SearchToolFramTest, AddKeepsEverythingForNothingTypedOrATermAlreadyHeld) {
    struct Case {
        std::string typed;
        std::vector<std::string> terms;  // afterwards
        std::string editText;            // afterwards
    };
    const std::vector<Case> cases = {
        {"", {"出品者A"}, ""},
        {" \u3000\r\n\t\n", {"出品者A"}, " \u3000\r\n\t\n"},
        {"出品者A", {"出品者A"}, "出品者A"},
        {"出品者A \n", {"出品者A"}, "出品者A \n"},
        // a leading blank is part of the term; so are case and width
        {" 出品者A", {"出品者A", " 出品者A"}, ""},
        {"出品者Ａ", {"出品者A", "出品者Ａ"}, ""},
    };
    for (const Case& c : cases) {
        // Each case starts anew, because the previous one added to the lists and stored its
        // conditions. The usual options have to be set after the session is replaced, or they
        // would be lost with it.
        session = Session{};
        lists.clear();
        setUsualOptions(session.stcOption);
        holdTerms({"出品者A"});
        ui.shown.clear();

        EXPECT_FALSE(run({typeAndGive(c.typed, Command::Add), give(Command::Quit)}).failed);

        EXPECT_EQ(lists.stcGetInfo, c.terms) << c.typed;
        EXPECT_EQ(recordTermsOf(lists), c.terms) << c.typed;
        EXPECT_EQ(ui.mainWindow.terms, c.terms) << c.typed;
        EXPECT_EQ(ui.mainWindow.editText, c.editText) << c.typed;
        EXPECT_TRUE(ui.shownOf("message").empty()) << c.typed;
    }
}

// With rows 0, 2 and 3 selected only "A" goes, leaving "B", "C" and "D". A deletion also empties
// the edit box, whereas the command with nothing selected leaves the typed text alone.
TEST_F(SearchToolFramTest, DeleteRemovesOnlyTheFirstSelectedTermAndItsRecord) {
    struct Case {
        std::vector<std::size_t> selected;  // top first, as the window gives them
        std::vector<std::string> terms;     // afterwards
        std::string editText;               // afterwards
    };
    const std::vector<Case> cases = {
        {{}, {"A", "B", "C", "D"}, "typed"},
        {{1}, {"A", "C", "D"}, ""},
        {{0, 2, 3}, {"B", "C", "D"}, ""},
        {{3}, {"A", "B", "C"}, ""},
    };
    for (const Case& c : cases) {
        lists.stcGetInfo.clear();
        lists.stcExecInfo.clear();
        holdTerms({"A", "B", "C", "D"});
        // Clears the screen of the previous case, so that its text and selection cannot pass for
        // this one's.
        ui.mainWindow = {};

        const SearchToolFramResult result = run({{[&c](ScriptedMainWindowScreen& screen) {
                                                      screen.editText = "typed";
                                                      screen.selectedRows = c.selected;
                                                  },
                                                  Command::Delete},
                                                 give(Command::Quit)});

        EXPECT_FALSE(result.failed);
        EXPECT_EQ(lists.stcGetInfo, c.terms) << c.selected.size();
        EXPECT_EQ(recordTermsOf(lists), c.terms) << c.selected.size();
        EXPECT_EQ(ui.mainWindow.editText, c.editText) << c.selected.size();
    }
}

// Step by step the list is A, B; then A, B, C; row 0 goes and leaves B, C; D is added for B, C, D;
// row 1 goes and leaves B, D. Row numbers always refer to the list as it stands at that moment.
TEST_F(SearchToolFramTest, TermsAddedAndDeletedInTurnKeepTheRecordsParallel) {
    holdTerms({"A"});

    const SearchToolFramResult result =
        run({typeAndGive("B", Command::Add), typeAndGive("C", Command::Add), selectAndDelete({0}),
             typeAndGive("D", Command::Add), selectAndDelete({1}), give(Command::Quit)});
    ASSERT_FALSE(result.failed);

    EXPECT_EQ(lists.stcGetInfo, (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(recordTermsOf(lists), lists.stcGetInfo);
    EXPECT_EQ(ui.mainWindow.terms, lists.stcGetInfo);
}

// The second attempt has a term typed but not added, which does not count, so the popup appears
// twice. The conditions are stored before the terms are looked at, hence start page 2 is in the
// options although no run was requested.
TEST_F(SearchToolFramTest, ExtractWithoutTermsShowsPopupElevenAndTheWindowGoesOn) {
    const SearchToolFramResult result =
        run({setStartPage("2", Command::Extract), typeAndGive("出品者A", Command::Extract), give(Command::Quit)});

    EXPECT_FALSE(result.failed);
    EXPECT_FALSE(result.runRequested);
    const auto messages = ui.shownOf("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "確認");
    EXPECT_EQ(messages[0].text, "取得情報を読み込んでから、実行して下さい。");
    // The window stayed with what was typed; the conditions were taken over.
    EXPECT_EQ(ui.mainWindow.editText, "出品者A");
    EXPECT_EQ(ui.mainWindow.fields.startPage, "2");
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 2);
    EXPECT_FALSE(result.baseUrls.stcBaseYahooKeywordUrl.has_value());
}

// No quit step follows: the extract command itself closes the window, writes both files and hands
// the base addresses to the caller.
TEST_F(SearchToolFramTest, ExtractWithTermsRequestsARunOnTheConditionsOnScreen) {
    holdTerms({"出品者A"});

    const SearchToolFramResult result =
        run({{[](ScriptedMainWindowScreen& screen) {
                  screen.fields.extractOrder = "新着順";
                  screen.fields.conditionFlags = {false, true, false, false, false, true};
              },
              Command::Extract}});

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.runRequested);
    EXPECT_EQ(ui.shownOf("mainwindow-closed").size(), 1u);
    EXPECT_TRUE(ui.shownOf("message").empty());
    const std::optional<std::string>& keywordUrl = result.baseUrls.stcBaseYahooKeywordUrl;
    ASSERT_TRUE(keywordUrl.has_value());
    ASSERT_TRUE(result.baseUrls.stcBaseYahooSellerUrl.has_value());
    // The two flags ticked above come out as the codes 3 and 7, joined by a percent-encoded comma.
    EXPECT_NE(keywordUrl->find("istatus=3%2C7"), std::string::npos) << *keywordUrl;
    EXPECT_EQ(session.stcOption.comdef.yahooExtractOrder, "新着順");
    EXPECT_EQ(lists.stcGetInfo, (std::vector<std::string>{"出品者A"}));
    EXPECT_TRUE(std::filesystem::exists(COMMON_PATH));
    EXPECT_TRUE(std::filesystem::exists(DEFINE_PATH));
}

TEST_F(SearchToolFramTest, ALetterInTheStartPageFailsEveryCommandBeforeItActs) {
    for (Command command : {Command::Quit, Command::Add, Command::Delete, Command::Extract}) {
        // The logged messages are compared as a whole, so the log of the previous command must be
        // gone for exactly one message to be found.
        std::filesystem::remove_all("logFolder");
        lists.stcGetInfo.clear();
        lists.stcExecInfo.clear();
        holdTerms({"出品者A"});
        ui.shown.clear();

        const SearchToolFramResult result = run({{[](ScriptedMainWindowScreen& screen) {
                                                      // The screen also holds a new term and a selected
                                                      // row, so that add and delete would both have
                                                      // something to do if the bad page did not stop them.
                                                      screen.fields.startPage = "1a";
                                                      screen.editText = "出品者B";
                                                      screen.selectedRows = {0};
                                                  },
                                                  command},
                                                 give(Command::Quit)});

        EXPECT_TRUE(result.failed);
        EXPECT_FALSE(result.runRequested);
        EXPECT_EQ(loggedMessages(), std::vector<std::string>{START_PAGE_NOT_INTEGER});
        // The options as they stood are kept, the refused start page not among them.
        EXPECT_FALSE(std::filesystem::exists(DEFINE_PATH));
        session = Session{};
        ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
        EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 1);
        // The session now holds what was read back, so the usual options are set again for the
        // next command. The file is removed as well, or the next round could read this one's save
        // and pass without writing its own.
        setUsualOptions(session.stcOption);
        std::filesystem::remove(COMMON_PATH);
        EXPECT_EQ(lists.stcGetInfo, std::vector<std::string>{"出品者A"});
        EXPECT_FALSE(result.baseUrls.stcBaseYahooKeywordUrl.has_value());
        EXPECT_EQ(ui.shownOf("mainwindow-closed").size(), 1u);
        // The step left over is the quit queued behind the failing command.
        EXPECT_EQ(ui.mainWindowSteps.size(), 1u);  // the window ended at once
    }
}

TEST_F(SearchToolFramTest, CloseBoxWritesWhatTheLastCommandStoredAndNothingTypedSince) {
    const SearchToolFramResult result = run({
        {[](ScriptedMainWindowScreen& screen) {
             // The edit box is empty, so this add command adds no term, but it still takes the
             // conditions over. That makes it the last command whose values may reach the files.
             screen.fields.startPage = "2";
             screen.fields.daysToShip = {"1", "2", "5"};
             screen.fields.conditionFlags = {false, false, true, false, false, false};
         },
         Command::Add},
        {[](ScriptedMainWindowScreen& screen) {
             screen.fields.startPage = "7";
             screen.fields.endPage = "x";  // never checked: the close box takes nothing over
             screen.fields.conditionFlags = {true, true, true, true, true, true};
         },
         Command::Closed},
    });

    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(loggedMessages().empty());
    readBack();
    EXPECT_EQ(session.stcOption.comdef.yahooStartPageNum, 2);
    EXPECT_EQ(session.stcOption.comdef.yahooEndPageNum, 3);
    EXPECT_EQ(session.stcOption.daysToShip, (std::vector<long long>{1, 2, 5}));
    // The third flag, ticked in the first step, is the only one of these three that is set. Had
    // the close box taken over the second step, where all six are ticked, all three would be true.
    EXPECT_FALSE(session.stcDefineIni.yahooNewStatus);
    EXPECT_TRUE(session.stcDefineIni.yahooUsedVeryGoodStatus);
    EXPECT_FALSE(session.stcDefineIni.yahooUsedAcceptableStatus);
}

TEST_F(SearchToolFramTest, ChosenFiltersMoveToTheFrontOfTheRecentLists) {
    session.stcDefineIni.yahooPromptFilter.clear();  // a list the file left empty takes the choice

    const SearchToolFramResult result = run({{[](ScriptedMainWindowScreen& screen) {
                                                  screen.fields.extractOrder = "人気順";
                                                  screen.fields.bidFilter = "未入札";
                                                  screen.fields.promptFilter = "即決のみ";
                                              },
                                              Command::Quit}});
    ASSERT_FALSE(result.failed);

    readBack();
    // The chosen entry moves to the front and the others close up behind it in their old order;
    // nothing is dropped or listed twice.
    EXPECT_EQ(
        session.stcDefineIni.yahooExtractOrder,
        (std::vector<std::string>{"人気順", "おすすめ順", "新着順", "現在価格の安い順", "現在価格の高い順",
                                  "入札件数の多い順", "入札件数の少ない順", "残り時間の短い順", "残り時間の長い順",
                                  "即決価格の安い順", "即決価格の高い順", "注目のオークション順"}));
    EXPECT_EQ(session.stcDefineIni.yahooBidFilter, (std::vector<std::string>{"未入札", "すべて", "入札中"}));
    EXPECT_EQ(session.stcDefineIni.yahooPromptFilter, (std::vector<std::string>{"即決のみ"}));
    EXPECT_EQ(session.stcOption.comdef.yahooExtractOrder, "人気順");
    EXPECT_EQ(session.stcOption.comdef.yahooBidFilter, "未入札");
}

TEST_F(SearchToolFramTest, AnEditorsChangeInMemoryIsSavedWhenAViewersFailureEndsTheTool) {
    std::filesystem::create_directories("resultsFolder");
    test::writeFileBytes(std::filesystem::u8path("resultsFolder/実行結果.csv"), "出品者A,1,3\r\n");
    // 50 and 10 both lie within the 1 to 100 that the price item check allows, so the editor
    // accepts them and closes.
    ui.editorSteps = {{[](test::ScriptedEditorScreen& screen) {
                           screen.fieldTexts = {"50", "10"};
                       },
                       EditorCommand::SaveAndClose}};

    // Windows start to fail only inside the second step, after the price editor has come and gone,
    // so the viewer is the first window that cannot be built.
    const SearchToolFramResult result =
        run({give(Command::EditPriceItems),
             {[this](ScriptedMainWindowScreen&) { ui.failWindows = true; }, Command::ViewExecResult}});

    EXPECT_TRUE(result.failed);
    // One message, from the viewer: the save that follows its failure succeeds and logs nothing.
    EXPECT_EQ(loggedMessages(), std::vector<std::string>{"その他のエラー"});
    EXPECT_FALSE(std::filesystem::exists(DEFINE_PATH));  // start-up writes it at the end
    session = Session{};
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(session.stcOption.pricItem.priceMult, 50);
    EXPECT_EQ(session.stcOption.pricItem.point, 10);
}

TEST_F(SearchToolFramTest, FailuresBeforeOrAfterTheLoopEndTheWindowWithFailure) {
    struct Case {
        const char* what;
        std::function<void(test::ScriptedUi&)> arrange;
    };
    const std::vector<Case> cases = {
        {"fewer than three days to ship",
         [&](test::ScriptedUi&) {
             // Changes the session rather than the scripted UI, which is why this case captures
             // its surroundings and ignores its argument.
             session.stcOption.daysToShip = {3, 4};
         }},
        {"window cannot be built", [](test::ScriptedUi& scriptedUi) { scriptedUi.failWindows = true; }},
        // the definition file is only written after the options were
        {"no settings folder", [](test::ScriptedUi&) { std::filesystem::remove_all("defFolder"); }},
    };
    for (const Case& c : cases) {
        c.arrange(ui);

        const SearchToolFramResult result = run({give(Command::Quit)});

        EXPECT_TRUE(result.failed) << c.what;
        EXPECT_EQ(loggedMessages(), std::vector<std::string>{"その他のエラー"}) << c.what;
        // In the first two cases the settings folder is there, so missing files mean that no save
        // was tried. This differs from a command that fails inside the loop, after which the
        // options are still saved.
        EXPECT_FALSE(settingsWritten()) << c.what;

        // Undoes every arrangement, whichever case made it, and clears the log so that the next
        // case again finds a single message.
        std::filesystem::remove_all("logFolder");
        session.stcOption.daysToShip = {3, 4, 8};
        ui.failWindows = false;
        work.makeSettingsFolder();
    }
}

}  // namespace
}  // namespace torineo
