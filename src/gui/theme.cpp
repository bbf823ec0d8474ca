/*
 * Gives the application its colours and font, and offers the helpers by which windows choose fonts
 * and work out widths. applyFramTheme() sets style, palette and font together; uiFont() takes its
 * family from uiFontFamily(), which searches the installed fonts once and keeps the answer for the
 * rest of the run. The font lookups need the QApplication to exist already.
 */
#include "gui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QStyleFactory>

namespace torineo {

namespace {

constexpr const char* WINDOW_COLOUR = "#eceff1";
constexpr const char* TEXT_COLOUR = "#263238";
constexpr const char* BASE_COLOUR = "#ffffff";
constexpr const char* ALTERNATE_COLOUR = "#e3f2fd";
constexpr const char* BUTTON_COLOUR = "#cfd8dc";
constexpr const char* BUTTON_EDGE_COLOUR = "#90a4ae";
constexpr const char* HIGHLIGHT_COLOUR = "#1e88e5";
constexpr const char* DISABLED_TEXT_COLOUR = "#90a4ae";

// Families tried after FONTTYPE: the one the project's setup installs on
// Linux, then what Japanese Windows ships.
const QStringList& fallbackFamilies() {
    static const QStringList families = {"Noto Sans CJK JP", "Noto Sans JP", "IPAexGothic", "IPAGothic",
                                         "Yu Gothic UI",     "Meiryo UI",    "MS UI Gothic"};
    return families;
}

QPalette framPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(WINDOW_COLOUR));
    palette.setColor(QPalette::WindowText, QColor(TEXT_COLOUR));
    palette.setColor(QPalette::Base, QColor(BASE_COLOUR));
    palette.setColor(QPalette::AlternateBase, QColor(ALTERNATE_COLOUR));
    palette.setColor(QPalette::Text, QColor(TEXT_COLOUR));
    palette.setColor(QPalette::Button, QColor(BUTTON_COLOUR));
    palette.setColor(QPalette::ButtonText, QColor(TEXT_COLOUR));
    palette.setColor(QPalette::ToolTipBase, QColor(ALTERNATE_COLOUR));
    palette.setColor(QPalette::ToolTipText, QColor(TEXT_COLOUR));
    palette.setColor(QPalette::Highlight, QColor(HIGHLIGHT_COLOUR));
    palette.setColor(QPalette::HighlightedText, QColor(BASE_COLOUR));
    // setColor() without a group writes all colour groups, so the disabled shade must come after
    // the general colours or they would overwrite it.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, QColor(DISABLED_TEXT_COLOUR));
    }
    return palette;
}

const QString& uiFontFamily() {
    // The lambda runs on the first call only; a font installed later is not noticed until the next
    // start. FONTTYPE is put in front of the fallbacks, so it wins whenever it is installed.
    static const QString family = [] {
        QStringList preferences = fallbackFamilies();
        preferences.prepend(QString::fromUtf8(FONTTYPE.data(), qsizetype(FONTTYPE.size())));
        const QString installed = firstInstalledFamily(preferences);
        // With nothing installed, the toolkit's own substitution is the best left.
        return installed.isEmpty() ? preferences.front() : installed;
    }();
    return family;
}

}  // namespace

void applyFramTheme(QApplication& application) {
    // The application takes ownership of the style object.
    application.setStyle(QStyleFactory::create("Fusion"));
    application.setPalette(framPalette());
    application.setFont(uiFont());
}

QString firstInstalledFamily(const QStringList& preferences) {
    for (const QString& family : preferences) {
        if (QFontDatabase::hasFamily(family)) return family;
    }
    return {};
}

QFont uiFont(int pointSize) {
    QFont font(uiFontFamily());
    font.setPointSize(pointSize);
    return font;
}

// The digit 0 stands for any character: if it is 8 pixels wide, 10 characters give 80 pixels.
// Kanji are wider, so fewer of them fit.
int charactersWide(const QFont& font, int characters) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * characters;
}

// Replaces any style sheet the button already had. The focus rule stands last and so wins over the
// pressed one: a focused button keeps its solid border while it is held down.
void setBorderWidth(QAbstractButton& button, int width) {
    button.setStyleSheet(
        QStringLiteral("QAbstractButton { border: %1px outset %2; background-color: %3; padding: 2px; }"
                       "QAbstractButton:pressed { border-style: inset; }"
                       "QAbstractButton:focus { border-style: solid; border-color: #ff8c00; }")
            .arg(width)
            .arg(QLatin1String(BUTTON_EDGE_COLOUR), QLatin1String(BUTTON_COLOUR)));
}

}  // namespace torineo
