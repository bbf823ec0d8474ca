#pragma once
// A user's part in gui tests: the steps a user takes in the search tool's
// main window and its message boxes while the engine runs them. Header only,
// like qt_test_app.h.

#include <QAction>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "gui/search_tool_window.h"
#include "support/qt_test_app.h"

namespace torineo::test {

template <typename Widget>
Widget& child(const QWidget& window, const char* name) {
    auto* found = window.findChild<Widget*>(name);
    if (found == nullptr) throw std::runtime_error(std::string("no widget ") + name);
    return *found;
}

// Text as a Japanese input method hands it over.
inline void commitText(QWidget& widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&widget, &event);
}

inline QPoint rowCentre(QTableWidget& table, int row) {
    return table.visualRect(table.model()->index(row, 0)).center();
}

// Plays the user's part while the engine runs the window: each step waits
// until its window is the one waiting (the main window for a command, a
// message box for an answer). With the steps used up, the close box ends
// the window, so a test never hangs.
class UserScript {
public:
    struct Step {
        bool onMessageBox;
        std::function<void(QWidget&)> act;
    };

    explicit UserScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(0);
    }

    bool finished() const { return steps_.empty(); }
    QStringList messages;  // texts of the message boxes the steps answered

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        auto* window = qobject_cast<SearchToolWindow*>(modal);
        if (steps_.empty()) {
            if (window != nullptr && window->waitingForCommand()) window->close();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        const bool ready =
            steps_.front().onMessageBox ? box != nullptr : window != nullptr && window->waitingForCommand();
        if (!ready) return;
        const Step step = steps_.front();
        steps_.pop_front();
        if (box != nullptr) messages << box->text();
        step.act(*modal);
    }

    std::deque<Step> steps_;
    QTimer timer_;
};

inline UserScript::Step click(const char* button) {
    return {false,
            [button](QWidget& window) { QTest::mouseClick(&child<QPushButton>(window, button), Qt::LeftButton); }};
}

inline UserScript::Step typeTerm(const QString& term) {
    return {false, [term](QWidget& window) {
                auto& editBox = child<QPlainTextEdit>(window, "editBox");
                commitText(editBox, term);
                QTest::mouseClick(&child<QPushButton>(window, "addButton"), Qt::LeftButton);
            }};
}

inline UserScript::Step selectRowAndDelete(int row) {
    return {false, [row](QWidget& window) {
                auto& table = child<QTableWidget>(window, "termTable");
                QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rowCentre(table, row));
                QTest::mouseClick(&child<QPushButton>(window, "deleteButton"), Qt::LeftButton);
            }};
}

inline UserScript::Step check(std::function<void(QWidget&)> look) { return {false, std::move(look)}; }

inline UserScript::Step confirm() {
    return {true, [](QWidget& box) { clickBoxButton(dynamic_cast<QDialog&>(box), QMessageBox::Ok); }};
}

}  // namespace torineo::test
