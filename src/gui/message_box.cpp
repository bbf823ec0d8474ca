#include "gui/message_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "gui/line_breaks.h"
#include "gui/theme.h"

namespace torineo {

namespace {

// Room beside the text for the icon, the margins and the frame.
constexpr int ROOM_BESIDE_TEXT = 200;
// Qt lets a message box grow to this width on a screen wider than 1024
// pixels (less the margin below, at most the cap), and wraps the text at any
// character past it.
constexpr int SMALL_SCREEN = 1024;
constexpr int WIDE_SCREEN_MARGIN = 480;
constexpr int WIDEST_BOX = 1000;

}  // namespace

int messageLineWidth(const QScreen* screen) {
    const QScreen* shown = screen != nullptr ? screen : QGuiApplication::primaryScreen();
    const int screenWidth = shown == nullptr ? SMALL_SCREEN : shown->availableGeometry().width();
    const int widestBox =
        screenWidth <= SMALL_SCREEN ? screenWidth : std::min(screenWidth - WIDE_SCREEN_MARGIN, WIDEST_BOX);
    return widestBox - ROOM_BESIDE_TEXT;
}

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
    : QMessageBox(icon, title, QString(), buttons) {
    setFont(uiFont());
    // Plain, so that '\n' breaks the line and nothing is read as markup.
    setTextFormat(Qt::PlainText);
    const QFontMetrics metrics(font());
    setText(breakLines(text, messageLineWidth(screen()),
                       [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); }));
}

void MessageBox::showEvent(QShowEvent* event) {
    // Qt sizes the box here, wrapping a text wider than half the screen at
    // any character. The lines are already broken where they may be: the
    // label is made as wide as the widest, so Qt keeps them.
    ensurePolished();
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->ensurePolished();
        int widest = 0;
        for (const QString& line : text().split('\n')) {
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
        // A character's room more than the widest line: the label lays its
        // text out a few pixels narrower than its own width.
        label->setMinimumWidth(widest + label->fontMetrics().horizontalAdvance(QChar(0x3000)));
    }
    QMessageBox::showEvent(event);
}

QMessageBox::StandardButton askWithButtons(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape) {
    MessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), buttons);
    box.setEscapeButton(escape);
    box.exec();
    return box.standardButton(box.clickedButton());
}

}  // namespace torineo
