/*
 * Drives the settings editors through their real widgets. A ModalScript is given its steps in
 * advance, because the editor call that follows blocks until its window is gone; the steps then
 * run in order, each on the editor or on a message box. After the call a test compares the popup
 * texts, the values in memory and the bytes on disk. Most edits stay in the window until it is
 * saved, so the tests check both what a save stores and what a refusal or a plain close leaves
 * alone.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>

#include "core/text_codec.h"
#include "core/text_file.h"
#include "listing/listing_headers.h"
#include "listing/listing_rows.h"
#include "records/search_result.h"
#include "searchui/comment_editor.h"
#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "searchui/single_option_editors.h"
#include "searchui/table_editor.h"
#include "settings/common_option.h"
#include "settings/session.h"
#include "support/logged_messages.h"
#include "support/qt_modal_script.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using test::answer;
using test::child;
using test::inEditor;
using test::ModalScript;
using test::press;
using test::selectRow;
using test::typeInto;

const fs::path COMMON_PATH = fs::u8path("defFolder/共通定義.txt");
// The position is the condition: entry 2 belongs to grid row 2, and yahooCondition 0 picks entry
// 0.
const std::vector<std::string> COMMENTS = {"新品", "ほぼ新品", "美品", "やや傷", "傷", "難あり"};

QString gridCell(QWidget& window, int row, int column) {
    // A cell that was never filled has no item, which reads here as empty text.
    QTableWidgetItem* item = child<QTableWidget>(window, "grid").item(row, column);
    return item == nullptr ? QString() : item->text();
}
int gridRows(QWidget& window) { return child<QTableWidget>(window, "grid").rowCount(); }
QString heading(QWidget& window, int column) {
    return child<QTableWidget>(window, "grid").horizontalHeaderItem(column)->text();
}

// The options file of these options only, as it must be written.
std::string optionsFileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    for (const char* tag : {"<ヤフオクドライバ切替タイミング>", "<ヤフオクドライバ待ち時間>",
                            "<Amzonドライバ切替タイミング>", "<Amazonドライバ待ち時間>"}) {
        // These four entries are expected after the given lines in each options file, with 0 as
        // the value of an option the test never set.
        text += std::string(tag) + "\r\n\t0\r\n";
    }
    // Encoding comes last, over the whole text, so the result can be compared byte for byte with
    // the file.
    return encodeSystemText(text);
}

// GoogleTest builds a new fixture for each test, so no session or folder carries over. Members are
// built in declaration order before the constructor body runs, which means the work folder is
// there when makeSettingsFolder is called; they are destroyed in reverse, the folder last.
class Editors : public ::testing::Test {
protected:
    Editors() {
        test::testApplication();
        work.makeSettingsFolder();
    }
    test::TempWorkDir work;
    Session session;
    test::ScopedQtUi qt;
};

TEST_F(Editors, AuctionIdTableEditedAndSavedThroughTheWindow) {
    DistTable ids;
    ASSERT_TRUE(ids.add("x100"));
    ASSERT_TRUE(ids.add("x200"));
    ListTable unused;
    // The tables are held by reference, so an edit changes ids itself although the struct is
    // const. One list can fill the four other places because this test edits none of them.
    const KeywordTables tables{unused, unused, unused, unused, ids};
    ModalScript script({
        inEditor([](QWidget& w) {
            EXPECT_EQ(w.windowTitle(), "テーブル編集");
            EXPECT_EQ(child<QLabel>(w, "heading").text(), "\nオークションID");
            EXPECT_EQ(heading(w, 0), "オークションID");
            EXPECT_TRUE(child<QTableWidget>(w, "grid").verticalHeader()->isVisible());
            EXPECT_EQ(child<QLabel>(w, "fieldLabel0").text(), "オークションID");
            test::screenshot(w, "table_editor");
            // The blanks in front and the line end behind must be trimmed; the next step finds
            // plain "x300".
            typeInto(w, "field0", "  x300\n");
            press(w, "addButton");
        }),
        inEditor([](QWidget& w) {
            // An added entry goes to the end of the grid, and the input field is emptied for the
            // next one.
            EXPECT_EQ(gridRows(w), 3);
            EXPECT_EQ(gridCell(w, 2, 0), "x300");
            EXPECT_TRUE(child<QPlainTextEdit>(w, "field0").toPlainText().isEmpty());
            selectRow(w, "grid", 0);
            press(w, "getButton");
        }),
        inEditor([](QWidget& w) {
            EXPECT_EQ(child<QPlainTextEdit>(w, "field0").toPlainText(), "x100");
            // Row 0 holds "x100", while "x300" already stands in row 2. The update would create a
            // duplicate, so it brings up a message box and changes nothing.
            typeInto(w, "field0", "x300");
            selectRow(w, "grid", 0);
            press(w, "updateButton");  // already present
        }),
        answer(QMessageBox::Ok),
        inEditor([](QWidget& w) {
            child<QTableWidget>(w, "grid").clearSelection();
            press(w, "deleteButton");  // nothing selected: nothing happens
        }),
        inEditor([](QWidget& w) {
            EXPECT_EQ(gridRows(w), 3);
            // Row 1 is "x200"; the count just before proves that the delete without a selection
            // removed nothing.
            selectRow(w, "grid", 1);
            press(w, "deleteButton");
        }),
        inEditor([](QWidget& w) { press(w, "saveButton"); }),
    });

    // The number picks the table to edit: 5 is the auction IDs here, 2 the second blacklist in the
    // next test.
    EXPECT_FALSE(distListTableMultiFram(5, tables).failed);

    // Expectations inside a step count only if the step ran, so a script that stopped early has to
    // fail the test.
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.messages, QStringList{"指定された値は既に存在します。\n変更する事が出来ませんでした。"});
    EXPECT_EQ(ids.entries(), (std::vector<std::string>{"x100", "x300"}));
    EXPECT_FALSE(ids.contains("x200"));
    EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/オークションID.txt")), "x100\r\nx300\r\n");
}

TEST_F(Editors, TableEditorWithoutAChangeLeavesTheFileAloneAndAFrameCloseSavesAChange) {
    ListTable blackList2{"悪い出品者"};
    ListTable unused;
    DistTable ids;
    const KeywordTables tables{unused, blackList2, unused, unused, ids};
    {
        // The inner scope ends this script before the next one is set up.
        ModalScript script({inEditor([](QWidget& w) { w.close(); })});
        EXPECT_FALSE(distListTableMultiFram(2, tables).failed);
    }
    // The table has an entry but was not edited, so closing must not create its file.
    EXPECT_FALSE(fs::exists(fs::u8path("defFolder/ブラックリスト2.txt")));

    ModalScript script({inEditor([](QWidget& w) {
                            // "悪い出品者" is already an entry, so this text is turned down as a whole.
                            // The next step is the editor again, with no message box to answer.
                            typeInto(w, "field0", "悪い出品者 その2");  // a word of it is present
                            press(w, "addButton");
                        }),
                        inEditor([](QWidget& w) {
                            // The line break inside the entry becomes a blank, which keeps one
                            // entry on one line of the file.
                            typeInto(w, "field0", "別の\n出品者");
                            press(w, "addButton");
                        }),
                        inEditor([](QWidget& w) { w.close(); })});
    // No save button was pressed: closing the frame after a change must update both the table and
    // its file.
    EXPECT_FALSE(distListTableMultiFram(2, tables).failed);
    EXPECT_EQ(blackList2, (ListTable{"悪い出品者", "別の 出品者"}));
    EXPECT_EQ(test::readFileBytes(fs::u8path("defFolder/ブラックリスト2.txt")),
              encodeSystemText("悪い出品者\r\n別の 出品者\r\n"));
}

TEST_F(Editors, PriceItemsAreCheckedStoredOnSaveAndKeptOnFrameClose) {
    pricItem_Ty items{50, 1};
    {
        ModalScript script({inEditor([](QWidget& w) {
                                EXPECT_EQ(w.windowTitle(), "出品シート作成");
                                EXPECT_EQ(child<QGroupBox>(w, "heading").title(), "価格設定項目");
                                typeInto(w, "field0", "7");
                            }),
                            inEditor([](QWidget& w) { w.close(); })});
        // The first step types without pressing; the close box follows.
        pricItemFram(items);
    }
    // The typed 7 never left the input field, because only a save stores the values.
    EXPECT_EQ(items.priceMult, 50);

    ModalScript script({inEditor([](QWidget& w) {
                            EXPECT_EQ(child<QLineEdit>(w, "field0").text(), "50");
                            test::screenshot(w, "price_item_editor");
                            // Both fields are wrong at once, 0 being below the lowest multiplier
                            // and the point left empty. One message box must report the two
                            // together.
                            typeInto(w, "field0", "0");
                            typeInto(w, "field1", "");
                            press(w, "saveButton");
                        }),
                        answer(QMessageBox::Ok), inEditor([](QWidget& w) {
                            // 100 is the upper limit and is itself allowed. The editor is still
                            // open after the refusal, so the same window takes the correction.
                            typeInto(w, "field0", "100");
                            typeInto(w, "field1", "3");
                            press(w, "saveButton");
                        })});
    pricItemFram(items);
    EXPECT_EQ(script.messages, QStringList{"その他のエラー\n価格設定項目の価格倍率は1以上 100以下を設定して下さい。\n"
                                           "価格設定項目のポイントを設定して下さい。"});
    EXPECT_EQ(items.priceMult, 100);
    EXPECT_EQ(items.point, 3);
}

TEST_F(Editors, PriceTableWorkingCopyIsDiscardedByTheFrameAndPutInPlaceBySave) {
    // The row starts with numbers, whereas what the editor stores is text; the comparisons at the
    // end of the test depend on that difference.
    std::vector<PriceRow> table = {{1LL, 5000LL, 1.2, 300LL}};
    // Only the magnification varies, so a refused add and an accepted one differ in that single
    // field.
    const auto addRow = [](QWidget& w, const char* magnification) {
        typeInto(w, "field0", "5001");
        typeInto(w, "field1", "10000");
        typeInto(w, "field2", magnification);
        typeInto(w, "field3", "500");
        press(w, "addButton");
    };
    {
        ModalScript script({inEditor([&](QWidget& w) {
                                EXPECT_EQ(heading(w, 2), "倍率");
                                EXPECT_EQ(gridCell(w, 0, 2), "1.2");
                                addRow(w, "1.5");
                            }),
                            inEditor([](QWidget& w) {
                                EXPECT_EQ(gridRows(w), 2);
                                test::screenshot(w, "price_table_editor");
                                // The added row shows in the grid, yet closing drops the working
                                // copy and the caller's table keeps its one row.
                                w.close();
                            })});
        priceTableFram(table);
    }
    EXPECT_EQ(table.size(), 1u);

    // "2" is refused because the magnification has to be written as a real; "2.0", the same value,
    // is then taken.
    ModalScript script({inEditor([&](QWidget& w) { addRow(w, "2"); }), answer(QMessageBox::Ok),
                        inEditor([&](QWidget& w) { addRow(w, "2.0"); }), inEditor([](QWidget& w) {
                            selectRow(w, "grid", 0);
                            press(w, "getButton");
                        }),
                        inEditor([](QWidget& w) {
                            EXPECT_EQ(child<QLineEdit>(w, "field1").text(), "5000");
                            // The get button filled all four fields from row 0, so changing this
                            // one and updating leaves the others as they were.
                            typeInto(w, "field1", "4999");
                            selectRow(w, "grid", 0);
                            press(w, "updateButton");
                        }),
                        inEditor([](QWidget& w) { press(w, "saveButton"); })});
    priceTableFram(table);
    EXPECT_EQ(script.messages, QStringList{"その他のエラー\n販売価格設定テーブルの倍率は実数値を設定して下さい。"});
    ASSERT_EQ(table.size(), 2u);
    // The edited cell comes back as the string "4999", not as an integer.
    EXPECT_EQ(table[0][1], OptionValue(std::string("4999")));
    EXPECT_EQ(table[1][2], OptionValue(std::string("2.0")));
}

TEST_F(Editors, DeficitStopperHoldsEightRowsAtMost) {
    // The table starts full, so the very next add is over the limit.
    std::vector<StopperRow> stopper(DEF_STOPPER_MAX_ROWS, StopperRow{0LL, 10LL, 700LL});
    ModalScript script({inEditor([](QWidget& w) {
                            typeInto(w, "field0", "0");
                            // The values are typed once. Later steps only press the add button and
                            // so rely on the fields surviving both refusals and the delete.
                            typeInto(w, "field1", "5");
                            typeInto(w, "field2", "800");
                            press(w, "addButton");
                        }),
                        answer(QMessageBox::Ok), inEditor([](QWidget& w) { press(w, "addButton"); }),
                        answer(QMessageBox::Ok), inEditor([](QWidget& w) {
                            EXPECT_EQ(gridRows(w), 8);
                            test::screenshot(w, "def_stopper_editor");
                            // Deleting the last of the eight rows makes room for one. The add that
                            // follows lands at index 7, where the 800 is looked for at the end.
                            selectRow(w, "grid", 7);
                            press(w, "deleteButton");
                        }),
                        inEditor([](QWidget& w) { press(w, "addButton"); }),
                        inEditor([](QWidget& w) { press(w, "saveButton"); })});

    defStopperFram(stopper);

    const QString full = "その他のエラー\nこれ以上は追加する事ができません。";
    // Each of the two adds on a full table gives its own message; the add after the delete gives
    // none.
    EXPECT_EQ(script.messages, (QStringList{full, full}));
    ASSERT_EQ(stopper.size(), 8u);
    EXPECT_EQ(stopper[7][2], OptionValue(std::string("800")));
}

TEST_F(Editors, CommentsAreEditedOnOneLineSavedAndReadBack) {
    session.stcOption.yahooComment = COMMENTS;
    ModalScript script({inEditor([](QWidget& w) {
                            EXPECT_FALSE(child<QTableWidget>(w, "grid").verticalHeader()->isVisible());
                            // Column 0 names the condition and column 1 holds its comment, so
                            // edits show up in column 1.
                            EXPECT_EQ(gridCell(w, 2, 0), "目立った傷や汚れなし");
                            selectRow(w, "grid", 2);
                            press(w, "getButton");
                        }),
                        inEditor([](QWidget& w) {
                            // The label above the field names the condition of the fetched row; it
                            // must be empty again once the update is done.
                            EXPECT_EQ(child<QLabel>(w, "fieldLabel0").text(), "\n目立った傷や汚れなし");
                            EXPECT_EQ(child<QPlainTextEdit>(w, "field0").toPlainText(), "美品");
                            test::screenshot(w, "comment_editor");
                            // The inner line break must turn into a blank and the trailing blank
                            // must go, giving "とても きれい".
                            typeInto(w, "field0", "とても\nきれい ");
                            selectRow(w, "grid", 2);
                            press(w, "updateButton");
                        }),
                        inEditor([](QWidget& w) {
                            EXPECT_EQ(gridCell(w, 2, 1), "とても きれい");
                            EXPECT_TRUE(child<QLabel>(w, "fieldLabel0").text().isEmpty());
                            press(w, "saveButton");
                        })});

    editCommentFram(session);

    // An option is written as its tag line followed by one tab-indented line per value. Options
    // left unset, such as the Amazon page count, get no lines here.
    std::vector<std::string> lines = {"<ヤフオクコメント>"};
    for (const char* comment : {"新品", "ほぼ新品", "とても きれい", "やや傷", "傷", "難あり"})
        lines.push_back(std::string("\t") + comment);
    EXPECT_EQ(test::readFileBytes(COMMON_PATH), optionsFileBytes(lines));
    // Starting from an empty session proves that the comments checked below come from the file and
    // not from the edit.
    session = Session{};
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    EXPECT_EQ(session.stcOption.yahooComment.at(2), "とても きれい");
}

TEST_F(Editors, ARefusedCommentKeepsTheWindowOpenWithEveryEditAndSaysWhy) {
    // Refused are an empty text, one that starts with "#", one in the angle brackets that mark a
    // tag line, one that only ends with such a bracket, and one made of an ideographic blank.
    const std::vector<std::string> refused = {"", "#送料込み", "<新品>", "美品>", "\u3000"};
    const QString message = "その他のエラー\n共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。";
    for (const std::string& comment : refused) {
        SCOPED_TRACE(comment);
        session = Session{};
        session.stcOption.yahooComment = COMMENTS;
        const auto updateRow = [](int row, const QString& text) {
            // The step runs after updateRow has returned, so row and text are captured by value.
            return inEditor([row, text](QWidget& w) {
                selectRow(w, "grid", row);
                child<QPlainTextEdit>(w, "field0").setPlainText(text);
                press(w, "updateButton");
            });
        };
        // The good edit comes first so that its survival can be checked. The bad text gets into
        // the grid without complaint, since comments are judged only on save.
        ModalScript script({updateRow(1, "とても良い"), updateRow(0, QString::fromStdString(comment)),
                            inEditor([](QWidget& w) {
                                // This text is typed but never put into a row. It must outlast the
                                // refusal, too.
                                typeInto(w, "field0", "書きかけ");
                                press(w, "saveButton");
                            }),
                            answer(QMessageBox::Ok),
                            // Still open, with every edit and the text being typed.
                            inEditor([](QWidget& w) {
                                EXPECT_EQ(gridCell(w, 1, 1), "とても良い");
                                EXPECT_EQ(child<QPlainTextEdit>(w, "field0").toPlainText(), "書きかけ");
                            }),
                            updateRow(0, "新品同様"), inEditor([](QWidget& w) { press(w, "saveButton"); })});

        editCommentFram(session);

        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.messages, QStringList{message});
        // Both edits are stored by the second save, but not the half-typed text, which the
        // correction of row 0 replaced in the field.
        EXPECT_EQ(session.stcOption.yahooComment,
                  (std::vector<std::string>{"新品同様", "とても良い", "美品", "やや傷", "傷", "難あり"}));
        EXPECT_TRUE(fs::exists(COMMON_PATH));
        // The file is removed so that the next refused text has to produce its own.
        fs::remove(COMMON_PATH);
    }
    // One log line is expected per refused text, without the general first line that the popup
    // puts above it.
    EXPECT_EQ(test::loggedMessages(),
              std::vector<std::string>(refused.size(),
                                       "共通情報:ヤフオクコメントの指定が間違っています。正しく設定して下さい。"));
}

TEST_F(Editors, ACommentRefusedAndTheWindowClosedLeavesTheOldCommentsAndTheFile) {
    session.stcOption.yahooComment = COMMENTS;
    ModalScript script({inEditor([](QWidget& w) {
                            selectRow(w, "grid", 5);
                            child<QPlainTextEdit>(w, "field0").setPlainText("#");
                            press(w, "updateButton");
                        }),
                        inEditor([](QWidget& w) { press(w, "saveButton"); }), answer(QMessageBox::Ok)});

    editCommentFram(session);  // the close box, once the steps are used up

    EXPECT_TRUE(script.finished());
    // A refused save must not touch the session, so after the close the old comments are all still
    // there, entry 5 included.
    EXPECT_EQ(session.stcOption.yahooComment, COMMENTS);
    EXPECT_FALSE(fs::exists(COMMON_PATH));
}

TEST_F(Editors, ATabPastedIntoACommentIsABlankInTheOptionsFileAndTheListingRow) {
    session.stcOption.yahooComment = COMMENTS;
    ModalScript script({inEditor([](QWidget& w) {
                            selectRow(w, "grid", 0);
                            auto& field = child<QPlainTextEdit>(w, "field0");
                            field.setFocus();
                            // Inserted into the field as one piece with its tab, which must be a
                            // blank by the time the text reaches the grid.
                            field.insertPlainText("送料込み\t即日発送");  // as pasted from a spreadsheet
                            press(w, "updateButton");
                        }),
                        inEditor([](QWidget& w) {
                            EXPECT_EQ(gridCell(w, 0, 1), "送料込み 即日発送");
                            press(w, "saveButton");
                        })});

    editCommentFram(session);

    std::vector<std::string> lines = {"<ヤフオクコメント>", "\t送料込み 即日発送"};
    // Starts at 1 because the edited comment is already in the list; the other five must be
    // written unchanged.
    for (std::size_t i = 1; i < COMMENTS.size(); ++i) lines.push_back("\t" + COMMENTS[i]);
    EXPECT_EQ(test::readFileBytes(COMMON_PATH), optionsFileBytes(lines));

    session = Session{};
    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);
    searchResult_Ty item;
    item.yahooAuctionId = "x1234567";
    // Condition 0 selects the first comment, the one that was edited.
    item.yahooCondition = 0;
    item.amazonKeyword = "商品名";
    const std::optional<std::string> row =
        decodeCp932(newListingRow(item, {1000, 800, 2000}, session.stcOption.yahooComment));
    ASSERT_TRUE(row.has_value());
    // The last two characters are cut off so that they do not end up in the last field.
    const QStringList fields = QString::fromStdString(row->substr(0, row->size() - 2)).split('\t');
    // Fields are separated by tabs, so a tab left in the comment would make 195 of them and shift
    // the columns behind it.
    ASSERT_EQ(fields.size(), 194);
    const auto& columns = newListingColumns();
    // The column is found by its key, and its distance from the start is also the index of its
    // field in the row.
    const auto note = std::find_if(columns.begin(), columns.end(),
                                   [](const TemplateColumn& column) { return column.key == "condition_note"; });
    EXPECT_EQ(fields.at(note - columns.begin()), "送料込み 即日発送");
}

TEST_F(Editors, ATabInTheOptionsFileReadsAsABlank) {
    // The first tab is the indent of a value line. The one in the middle must read as a blank and
    // the one at the end must vanish.
    std::vector<std::string> lines = {"<ヤフオクコメント>", "\t送料込み\t即日発送\t"};
    for (std::size_t i = 1; i < COMMENTS.size(); ++i) lines.push_back("\t" + COMMENTS[i]);
    test::writeFileBytes(COMMON_PATH, optionsFileBytes(lines));

    ASSERT_FALSE(readCommonOption(session.stcOption, session.stcYahooStopNo).failed);

    EXPECT_EQ(session.stcOption.yahooComment.at(0), "送料込み 即日発送");
}

TEST_F(Editors, SingleOptionEditorsKeepARefusedValueOnScreenAndSayWhy) {
    struct Case {
        // The editors share one signature, so a plain function pointer lets a single loop drive
        // both.
        void (*fram)(Session&);
        const char* typed;
        const char* message;
    };
    // Form is judged before range. Twenty nines are a well-formed integer and so get the range
    // message, while "2.5" and empty text are no integer at all. For the rate, "30" lacks the form
    // of a real, "inf" and the overflowing "1e309" are refused in the same way, and "100.5" is a
    // real that lies above 100.0.
    const std::vector<Case> cases = {
        {editAmazonInfoFram, "0", "共通情報:Amazon読込ページ数は 1 以上を設定して下さい。"},
        {editAmazonInfoFram, "2.5", "共通情報:Amazon読込ページ数は 整数値を設定して下さい。"},
        {editAmazonInfoFram, "", "共通情報:Amazon読込ページ数は 整数値を設定して下さい。"},
        {editAmazonInfoFram, "99999999999999999999", "共通情報:Amazon読込ページ数は 1 以上を設定して下さい。"},
        {editSearchConditionFram, "30", "共通情報:商品画像一致率は 実数値を設定して下さい。"},
        {editSearchConditionFram, "inf", "共通情報:商品画像一致率は 実数値を設定して下さい。"},
        {editSearchConditionFram, "1e309", "共通情報:商品画像一致率は 実数値を設定して下さい。"},
        {editSearchConditionFram, "100.5", "共通情報:商品画像一致率は 0.0 以上 100.0 以下を設定して下さい。"},
    };
    std::vector<std::string> logged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both options get valid values, since each pass also checks that the editor left the
        // option it does not show alone.
        session.stcOption.comdef.amazonPageNum = 2;
        session.stcOption.comdef.picRate = 30.0;
        const QString typed = QString::fromUtf8(c.typed);
        ModalScript script({inEditor([typed](QWidget& w) {
                                typeInto(w, "field0", typed);
                                press(w, "saveButton");
                            }),
                            answer(QMessageBox::Ok),
                            inEditor([typed](QWidget& w) { EXPECT_EQ(child<QLineEdit>(w, "field0").text(), typed); })});

        // No step closes the window after the refusal; it is closed once the steps are used up,
        // without saving.
        c.fram(session);

        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.messages, QStringList{"その他のエラー\n" + QString::fromUtf8(c.message)});
        EXPECT_EQ(session.stcOption.comdef.amazonPageNum, 2);
        EXPECT_EQ(session.stcOption.comdef.picRate, 30.0);
        EXPECT_FALSE(fs::exists(COMMON_PATH));
        logged.emplace_back(c.message);
    }
    // The log gathers over the whole loop, so it is compared once, against the messages of all
    // cases in order.
    EXPECT_EQ(test::loggedMessages(), logged);
}

TEST_F(Editors, SingleOptionEditorsSaveThroughTheOptionRules) {
    session.stcOption.comdef.amazonPageNum = 2;
    session.stcOption.comdef.picRate = 30.0;
    {
        ModalScript script({inEditor([](QWidget& w) {
            EXPECT_EQ(child<QLabel>(w, "heading").text(), "Amazon情報");
            EXPECT_EQ(child<QLabel>(w, "fieldLabel0").text(), "取得ページ数");
            EXPECT_EQ(child<QLabel>(w, "unit0").text(), "ページ");
            EXPECT_EQ(child<QLineEdit>(w, "field0").text(), "2");
            test::screenshot(w, "amazon_info_editor");
            typeInto(w, "field0", "5");
            press(w, "saveButton");
        })});
        editAmazonInfoFram(session);
    }
    EXPECT_EQ(session.stcOption.comdef.amazonPageNum, 5);
    // Saving one option writes the other set option as well. The rate appears as "30.0" and not
    // "30", because only the form with a point is accepted as a real.
    EXPECT_EQ(test::readFileBytes(COMMON_PATH),
              optionsFileBytes({"<Amazon読込ページ数>", "\t5", "<商品画像一致率>", "\t30.0"}));

    ModalScript script({inEditor([](QWidget& w) {
                            EXPECT_EQ(child<QLineEdit>(w, "field0").text(), "30.0");
                            test::screenshot(w, "search_condition_editor");
                            typeInto(w, "field0", "30");  // an integer text is no real
                            press(w, "saveButton");
                        }),
                        answer(QMessageBox::Ok)});
    editSearchConditionFram(session);
    EXPECT_EQ(session.stcOption.comdef.picRate, 30.0);
    // One message in the whole log also shows that the successful page count edit before it logged
    // nothing.
    EXPECT_EQ(test::loggedMessages(), std::vector<std::string>{"共通情報:商品画像一致率は 実数値を設定して下さい。"});
}

}  // namespace
}  // namespace torineo
