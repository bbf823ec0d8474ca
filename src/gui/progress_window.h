#pragma once
// The progress window of long loops, with its "Cancel" button.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/ui.h"

class QLineEdit;
class QProgressBar;

namespace torineo {

// The window itself: reports the user's close instead of going away, so the
// loop's next poll learns of it.
class ProgressWidget : public QWidget {
    Q_OBJECT

public:
    ProgressWidget(const QString& outputTitle, const QString& windowTitle, int pageSize);

    QLineEdit& counter() const { return *counter_; }
    QProgressBar& bar() const { return *bar_; }

signals:
    void cancelPressed();
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* counter_;
    QProgressBar* bar_;
};

class QtProgressWindow final : public ProgressWindow {
public:
    QtProgressWindow(const std::string& outputTitle, const std::string& windowTitle, int pageSize);
    ~QtProgressWindow() override;

    // True after "Cancel" was pressed since the last call, and at every call
    // while the user has the window closed: a declined cancel does not bring
    // it back, so each later poll asks again. The window's events are looked
    // at every few milliseconds, not at every call.
    bool takeCancelRequest() override;
    bool cancelPending() override;
    // Shows the counter and the bar at once, then at most every few hundred
    // milliseconds: a later step waits for the window's next event pass.
    void setProgress(const std::string& counter, int value) override;
    void close() override;

private:
    void showOnce();
    void showStep();

    std::unique_ptr<ProgressWidget> widget_;
    bool shown_ = false;
    bool cancelPressed_ = false;
    bool closedByUser_ = false;
    QElapsedTimer lastEventPass_;
    QTimer stepPause_;  // running while steps are held back
    std::optional<std::pair<std::string, int>> heldStep_;
};

}  // namespace torineo
