#pragma once
// The quick message: a small window that vanishes by itself. One at a time:
// a new message takes over the window on screen and its time starts again, so
// that messages sent back to back never pile up windows.

#include <QLabel>
#include <QTimer>
#include <string>

namespace torineo {

class QuickMessage final : public QLabel {
public:
    // Deletes itself once it has vanished.
    QuickMessage();
    // Shows `text` for `milliseconds` from now.
    void showFor(const std::string& title, const std::string& text, int milliseconds);

private:
    QTimer timer_;
};

}  // namespace torineo
