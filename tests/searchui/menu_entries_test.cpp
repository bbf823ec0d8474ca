/*
 * Runs the real main-window loop, searchToolFram, on scripted menu commands and checks which
 * editors and viewers open and what is on disk afterwards. The scripted UI supplies the main
 * window's steps, the editors' steps and the files picked in dialogs, and records what was shown.
 * Edited options stay in the session until the main window ends and writes them, while a table
 * editor saves on its own. A failing editor or viewer ends the loop, but the options are still
 * written where possible.
 */
#include "searchui/menu_entries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "searchui/search_tool_fram.h"
#include "settings/common_option.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/main_window_options.h"
#include "support/scripted_ui.h"
#include "support/viewer_files.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using Command = SearchMainCommand;
using test::ScriptedEditorScreen;
using test::ScriptedEditorStep;

const fs::path COMMON_PATH = fs::u8path("defFolder/共通定義.txt");
const fs::path DEFINE_PATH = fs::u8path("defFolder/define.ini");

class MenuEntries : public ::testing::Test {
protected:
    MenuEntries() {
        work.makeSettingsFolder();
        test::setOptionsTheMainWindowAccepts(session.stcOption);
        session.stcOption.comdef.amazonPageNum = 2;
        session.stcOption.comdef.picRate = 30.0;
        // Six comments are needed for the options file to be read back, which the last test does
        // after the window has saved it.
        session.stcOption.yahooComment = {"新品", "ほぼ新品", "美品", "やや傷", "傷", "難あり"};
    }
    // Gives the menu commands in the main window, then "終了".
    SearchToolFramResult run(const std::vector<Command>& commands) {
        for (Command command : commands) ui.mainWindowSteps.push_back({{}, command});
        // A step still queued after the run shows that the loop ended early; an empty queue shows
        // that it reached this one.
        ui.mainWindowSteps.push_back({{}, Command::Quit});
        return searchToolFram(lists, session);
    }

    test::TempWorkDir work;
    Session session;
    SearchRunLists lists;
    test::ScopedScriptedUi scripted;
    // Refers into scripted, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    test::ScriptedUi& ui = scripted.ui;
};

TEST_F(MenuEntries, EveryEditEntryOpensItsEditorAndTheMainWindowGoesOn) {
    struct Case {
        Command command;
        std::string title;
        std::string heading;
    };
    // The commands are given in this order and the editors compared by index, so a swapped entry
    // shows up as a wrong title or heading. No editor steps are queued: the test relies on a
    // scripted editor closing by itself.
    const std::vector<Case> cases = {
        {Command::EditBlackList1, "テーブル編集", "\nブラックリスト1"},
        {Command::EditBlackList2, "テーブル編集", "\nブラックリスト2"},
        {Command::EditDesKeyword, "テーブル編集", "\n除外キーワード"},
        {Command::EditAuctionId, "テーブル編集", "\nオークションID"},
        {Command::EditPriceItems, "出品シート作成", "価格設定項目"},
        {Command::EditPriceTable, "トリネオ検索ツールV1.9.1", "販売価格設定テーブル"},
        {Command::EditDefStopper, "トリネオ検索ツールV1.9.1", "赤字ストッパー"},
        {Command::EditComments, "トリネオ検索ツールV1.9.1", "コメント"},
        {Command::EditAmazonInfo, "トリネオ検索ツールV1.9.1", "Amazon情報"},
        {Command::EditSearchCondition, "トリネオ検索ツールV1.9.1", "検索条件"},
    };
    std::vector<Command> commands;
    for (const Case& c : cases) commands.push_back(c.command);

    const SearchToolFramResult result = run(commands);

    EXPECT_FALSE(result.failed);
    const auto editors = ui.shownOf("editor");
    // The loop below indexes both lists with the same counter, so a missing editor must stop the
    // test here.
    ASSERT_EQ(editors.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(editors[i].title, cases[i].title);
        EXPECT_EQ(editors[i].text, cases[i].heading);
    }
    EXPECT_TRUE(ui.mainWindowSteps.empty());  // "終了" was reached after the last editor
    EXPECT_TRUE(fs::exists(COMMON_PATH));
}

TEST_F(MenuEntries, EveryViewEntryOpensItsViewer) {
    // The file starts with a UTF-8 byte order mark. The literal is split after it because a hex
    // escape takes in every hex digit that follows, and the "a" of the first column would become
    // part of it.
    test::writeBytesInFolder(fs::u8path("resultsFolder/検索結果.csv"),
                             "\xEF\xBB\xBF"
                             "a,b\r\n1,2\r\n");
    test::writeSystemText(fs::u8path("resultsFolder/実行結果.csv"), "a,b,c,d,e\r\n");
    test::writeSystemText(fs::u8path("logFolder/errFile.csv"), ",x\r\n");
    test::writeSystemText(fs::u8path("resultsFolder/Amazon新規_1.txt"), test::uploadFileText(1));
    test::writeSystemText(fs::u8path("priceFolder/価格改定_1.txt"), test::priceFileText(1));
    // Taken in the order of the commands: the listing viewer asks first, the price viewer second.
    // The other three viewers open files with fixed names and use up no choice.
    ui.chosenFiles = {fromPath(work.path() / fs::u8path("resultsFolder/Amazon新規_1.txt")),
                      fromPath(work.path() / fs::u8path("priceFolder/価格改定_1.txt"))};

    const SearchToolFramResult result =
        run({Command::ViewListingFile, Command::ViewPriceFile, Command::ViewSearchResult, Command::ViewExecResult,
             Command::ViewErrorLog});

    EXPECT_FALSE(result.failed);
    std::vector<std::string> captions;
    for (const test::Shown& viewer : ui.shownOf("viewer")) captions.push_back(viewer.title);
    EXPECT_EQ(captions, (std::vector<std::string>{"出稿ファイル", "価格改定ファイル", "検索結果ファイル",
                                                  "実行結果ファイル", "エラーログファイル"}));
}

TEST_F(MenuEntries, AFailingViewerEndsTheMainWindowWithTheOptionsSaved) {
    // One line is too little for the listing viewer, which opens normally on the text of
    // uploadFileText(1) in the test above.
    test::writeSystemText(fs::u8path("resultsFolder/Amazon新規_1.txt"), "only one line\r\n");
    ui.chosenFiles = {fromPath(work.path() / fs::u8path("resultsFolder/Amazon新規_1.txt"))};

    const SearchToolFramResult result = run({Command::ViewListingFile, Command::EditComments});

    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(ui.shownOf("editor").empty());  // the window ended before the next command
    EXPECT_TRUE(fs::exists(COMMON_PATH));       // what the editors changed is not lost
    EXPECT_FALSE(fs::exists(DEFINE_PATH));      // start-up writes it at its end
}

TEST_F(MenuEntries, AFailingTableSaveEndsTheMainWindow) {
    fs::remove_all("defFolder");  // the save has nowhere to go
    // The steps are queued directly, without the closing "終了" that run() adds, because the failed
    // save has to end the window by itself.
    ui.mainWindowSteps.push_back({{}, Command::EditBlackList2});
    ui.editorSteps.push_back({[](ScriptedEditorScreen& s) { s.fieldTexts = {"悪い出品者"}; }, EditorCommand::Add});
    ui.editorSteps.push_back({{}, EditorCommand::SaveAndClose});

    const SearchToolFramResult result = searchToolFram(lists, session);

    EXPECT_TRUE(result.failed);
    // The table's save, then the options' save that a failure still tries.
    EXPECT_EQ(test::loggedMessages(), (std::vector<std::string>{"その他のエラー", "その他のエラー"}));
}

TEST_F(MenuEntries, OptionEditorsLeaveTheirValuesForTheMainWindowToWrite) {
    ui.mainWindowSteps.push_back({{}, Command::EditDefStopper});
    ui.editorSteps.push_back({[](ScriptedEditorScreen& s) {
                                  // The blank before 15 is deliberate: the row must pass the
                                  // editor's check with it and still come back from the file as
                                  // the number 15.
                                  s.fieldTexts = {"3000", " 15", "700"};
                              },
                              EditorCommand::Add});
    ui.editorSteps.push_back({{}, EditorCommand::SaveAndClose});
    ui.mainWindowSteps.push_back({{}, Command::Quit});

    ASSERT_FALSE(searchToolFram(lists, session).failed);

    // The typed texts reach the file as typed and read back as numbers.
    session = Session{};
    // Reads into a session that was just emptied, so the values compared below can only come from
    // the file and not from the editor's memory.
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    ASSERT_EQ(session.stcOption.defStopper.size(), 1u);
    EXPECT_EQ(session.stcOption.defStopper[0][0], OptionValue(3000LL));
    EXPECT_EQ(session.stcOption.defStopper[0][1], OptionValue(15LL));
}

}  // namespace
}  // namespace torineo
