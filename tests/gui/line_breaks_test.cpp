/*
 * Checks how breakLines divides Japanese text to a given width, and that message boxes use the
 * result without Qt wrapping it again. The plain tests pass characterCount as the measure, so
 * widths are numbers of characters; the message box test works with real font widths. There
 * showMessage blocks while the ModalAnswer callback copies the label's text and sizes and clicks
 * OK, and the checks follow once the box is gone.
 */
#include "gui/line_breaks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include "gui/message_box.h"
#include "support/qt_test_app.h"

namespace torineo {
namespace {

// Every character one unit wide, so that the cases read as columns.
int characterCount(const QString& text) { return static_cast<int>(text.size()); }

struct BreakCase {
    const char* text;
    int width;
    const char* broken;
};

TEST(LineBreaks, BreakWhereJapaneseTypesettingAllows) {
    // The first sentence has 17 characters: at width 17 it stays whole, at 15 it is broken after
    // 13 so that 下さい stays together. A Latin word stays whole when it fits: errFile.csv has 11
    // characters, so width 12 keeps it and width 10 has to cut it. Line breaks already in the text
    // are kept, and the space at a break is dropped.
    const std::vector<BreakCase> cases = {
        // The message that once showed "…して下さ" over "い。".
        {"倍率は1.0以上を設定して下さい。", 15, "倍率は1.0以上を設定して\n下さい。"},
        {"倍率は1.0以上を設定して下さい。", 17, "倍率は1.0以上を設定して下さい。"},
        {"設定して下さい。", 7, "設定して\n下さい。"},
        {"一二三、四五六", 3, "一二\n三、四\n五六"},
        {"ファイルを開けません。", 10, "ファイルを開け\nません。"},
        {"ヤフオクのアクセス制限", 3, "ヤフオ\nクのア\nクセス\n制限"},
        {"出品者「山田」さん", 4, "出品者\n「山田」\nさん"},
        {"値（円）を入力", 3, "値\n（円）\nを入力"},
        {"詳細はerrFile.csvを参照", 10, "詳細は\nerrFile.cs\nvを参照"},
        {"詳細はerrFile.csvを参照", 12, "詳細は\nerrFile.csvを\n参照"},
        {"errorCode:91, errorMessage", 14, "errorCode:91,\nerrorMessage"},
        {"一行目\n二行目の長い文です。", 6, "一行目\n二行目の長い\n文です。"},
        {"。。。。。。", 2, "。。\n。。\n。。"},  // nowhere allowed: broken where it must
        {"", 5, ""},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breakLines(QString::fromUtf8(c.text), c.width, characterCount), QString::fromUtf8(c.broken));
    }
}

TEST(LineBreaks, NoLineStartsWithClosingPunctuationOrASmallKana) {
    // Sixty characters, none of which may start a line, so only the width is checked here: where
    // no break is allowed the limit still holds.
    const QString text = QString::fromUtf8("っ、ぁ。ゃ」ょ）ッー").repeated(6);
    for (int width = 2; width < 12; ++width) {
        for (const QString& line : breakLines(text, width, characterCount).split('\n')) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_LE(line.size(), width);
        }
    }
    const QString sentence = QString::fromUtf8("販売価格設定テーブルの倍率は1.0以上を設定して下さい。");
    const QString forbidden = QString::fromUtf8("。、）」ぁぃぅぇぉっゃゅょゎァィゥェォッャュョー");
    // The sentence has 28 characters, so the widths run from 3 to 27 and at least one break is
    // needed each time.
    for (int width = 3; width < sentence.size(); ++width) {
        for (const QString& line : breakLines(sentence, width, characterCount).split('\n')) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_FALSE(forbidden.contains(line.front()));
            EXPECT_LE(line.size(), width);
        }
    }
}

class MessageBoxLines : public ::testing::Test {
protected:
    test::ScopedQtUi qtUi;
};

// A text wider than the screen allows is broken by the rules, and the box is
// wide enough for each line, so that Qt does not wrap it again.
TEST_F(MessageBoxLines, TheBoxKeepsItsLinesAndIsWideEnoughForThem) {
    const QString sentence = QString::fromUtf8("販売価格設定テーブルの倍率は1.0以上を設定して下さい。");
    const std::vector<QString> texts = {
        QString::fromUtf8("その他のエラー\n") + sentence,
        QString::fromUtf8("その他のエラー\n") + sentence.repeated(4),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStringList lines;
        int labelWidth = 0;
        int labelHeight = 0;
        int lineHeight = 0;
        int widestLine = 0;
        test::ModalAnswer answer([&](QDialog& dialog) {
            // The name Qt itself gives to the text label inside a QMessageBox.
            auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines = label->text().split('\n');
            labelWidth = label->width();
            labelHeight = label->height();
            lineHeight = label->fontMetrics().lineSpacing();
            for (const QString& line : lines)
                widestLine = std::max(widestLine, label->fontMetrics().horizontalAdvance(line));
            test::clickBoxButton(dialog, QMessageBox::Ok);
        });

        qtUi.ui.showMessage("確認", text.toStdString());

        ASSERT_TRUE(answer.answered());
        EXPECT_GE(labelWidth, widestLine);
        // With two lines the label must be lower than three line heights, which is what one more
        // wrapped line would take.
        EXPECT_LT(labelHeight, (lines.size() + 1) * lineHeight);  // no line wrapped again
        EXPECT_LE(widestLine, messageLineWidth(nullptr));
        EXPECT_EQ(lines.join(QString()).remove('\n'), QString(text).remove('\n'));  // nothing lost
        for (const QString& line : lines) EXPECT_NE(line.front(), QChar(u'。'));
        // The first text has 36 characters, its own line break included, and keeps its two lines;
        // the second has 120 and must be broken.
        if (text.size() < 40) {
            EXPECT_EQ(lines.size(), 2);  // a short message is not broken at all
        } else {
            EXPECT_GT(lines.size(), 2);
        }
    }
}

}  // namespace
}  // namespace torineo
