#pragma once
// The one colour theme and the fonts of every window and popup.

#include <QFont>
#include <QString>
#include <QStringList>

#include "core/constants.h"

class QAbstractButton;
class QApplication;

namespace torineo {

// Fusion style, the fixed palette and the application font; called once
// before any window is built.
void applyFramTheme(QApplication& application);

// The first family of `preferences` that is installed; empty when none is.
QString firstInstalledFamily(const QStringList& preferences);

// FONTTYPE at `pointSize`, or the first installed Japanese family when
// FONTTYPE is missing (it ships with office suites, not with every system).
QFont uiFont(int pointSize = FONT_SIZE);

// The width of `characters` digits in `font`: how window sizes given in
// characters are turned into pixels.
int charactersWide(const QFont& font, int characters);

// A raised button border of `width` pixels in the theme's colours.
void setBorderWidth(QAbstractButton& button, int width);

}  // namespace torineo
