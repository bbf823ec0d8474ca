/*
 * Checks that Qt's own message box buttons read in Japanese once the translation is installed.
 */
#include "gui/translation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "support/qt_test_app.h"

namespace torineo {
namespace {

TEST(Translation, StandardButtonsReadInJapanese) {
    // Installed before the box is built, because the button texts are looked up when the buttons
    // are created.
    ASSERT_TRUE(installJapaneseTranslation(test::testApplication()));
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Only part of the text is compared, as a button text can also carry a shortcut mark.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
}

}  // namespace
}  // namespace torineo
