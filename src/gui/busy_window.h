#pragma once
// The window that says what the program is busy with while it takes no
// input (start-up's settings and driver checks).

#include <QWidget>
#include <memory>
#include <string>

#include "core/ui.h"

class QLabel;

namespace torineo {

// No close box and no buttons: the work it tells of cannot be stopped, and it
// goes away by itself when the work is done.
class BusyWidget : public QWidget {
    Q_OBJECT

public:
    BusyWidget(const QString& windowTitle, const QString& caption, const QString& line);
    QLabel& line() const { return *line_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* line_;
};

class QtBusyWindow final : public BusyWindow {
public:
    QtBusyWindow(const std::string& windowTitle, const std::string& caption, const std::string& line);
    ~QtBusyWindow() override;

    void showLine(const std::string& line) override;
    void close() override;

    // The widget, for tests.
    BusyWidget& widget() const { return *widget_; }

private:
    void paintNow();

    std::unique_ptr<BusyWidget> widget_;
};

}  // namespace torineo
