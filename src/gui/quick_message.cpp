/*
 * Dresses a label as a small window on top of the others and lets a single-shot timer close it,
 * which also deletes it.
 */
#include "gui/quick_message.h"

#include "gui/theme.h"

namespace torineo {

namespace {
constexpr int QUICK_MESSAGE_MARGIN = 16;
}

QuickMessage::QuickMessage() {
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(uiFont());
    setTextFormat(Qt::PlainText);
    setMargin(QUICK_MESSAGE_MARGIN);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
}

void QuickMessage::showFor(const std::string& title, const std::string& text, int milliseconds) {
    setWindowTitle(QString::fromStdString(title));
    setText(QString::fromStdString(text));
    // A reused window still has the size of its former text.
    adjustSize();
    show();
    timer_.start(milliseconds);
}

}  // namespace torineo
