/*
 * Checks the font choice and the application theme against whatever fonts the test machine has, so
 * the expected family is looked up and not written down. The fixture asks for the Qt application
 * first, because font and style queries depend on it.
 */
#include "gui/theme.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStyle>

#include "support/qt_test_app.h"

namespace torineo {
namespace {

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { test::testApplication(); }
};

TEST_F(ThemeTest, WindowFontIsAnInstalledFamilyAtTheAskedSize) {
    const QFont font = uiFont();
    const QFont heading = uiFont(18);

    EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(heading.family(), font.family());
    EXPECT_EQ(heading.pointSize(), 18);
}

TEST_F(ThemeTest, FirstInstalledFamilySkipsMissingOnes) {
    // value(0) gives an empty string when the list is empty, so a machine without fonts stops at
    // the assertion instead of reading out of range.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());

    EXPECT_EQ(firstInstalledFamily({"No Such Family 1", installed}), installed);
    EXPECT_EQ(firstInstalledFamily({"No Such Family 1", "No Such Family 2"}), QString());
}

TEST_F(ThemeTest, ThemeGivesEveryNewWindowTheWindowFontAndFusionStyle) {
    applyFramTheme(test::testApplication());

    // Built after the theme is applied, since the test is about windows created from then on.
    QWidget window;
    EXPECT_EQ(window.font().family(), uiFont().family());
    EXPECT_EQ(window.font().pointSize(), 12);
    EXPECT_EQ(QApplication::style()->name(), "fusion");
}

}  // namespace
}  // namespace torineo
