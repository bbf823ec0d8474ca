#pragma once
// Breaking long lines of Japanese text for a message box, by the rules of
// Japanese typesetting: no line starts with closing punctuation or a small
// kana, none ends with an opening bracket, and runs of Latin letters and
// digits ("1.0", "errFile.csv") stay whole where the line allows it.

#include <QString>
#include <functional>

namespace torineo {

// The width a piece of text takes on the screen.
using TextWidth = std::function<int(const QString&)>;

// Every line of `text` (lines end at '\n') that is wider than `maxWidth` is
// broken into lines no wider than it, each break moved back to the nearest
// place the rules allow, and further back when the last line would hold a
// single character and its punctuation. Blanks at a break go. A stretch with
// no allowed place breaks where it must.
QString breakLines(const QString& text, int maxWidth, const TextWidth& widthOf);

}  // namespace torineo
