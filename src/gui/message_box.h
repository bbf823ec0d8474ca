#pragma once
// The program's modal message boxes: the window font, plain text, and long
// lines broken by the rules of Japanese typesetting instead of Qt's own
// wrap, which may start a line with "。" or cut "下さい" in two.

#include <QMessageBox>
#include <string>

class QScreen;

namespace torineo {

// A message box whose text keeps its lines: as wide as its longest line, up
// to messageLineWidth(); lines wider than that are broken by breakLines().
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons);

protected:
    void showEvent(QShowEvent* event) override;
};

// The widest a line of a message box may be on `screen` (the primary screen
// when null): the widest box Qt allows there less room for the icon, the
// margins and the frame.
int messageLineWidth(const QScreen* screen);

// Shows a modal box and gives the button pressed; closing the box answers `escape`.
QMessageBox::StandardButton askWithButtons(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape);

}  // namespace torineo
