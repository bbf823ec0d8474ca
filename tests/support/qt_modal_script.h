#pragma once
// A user's part in the editors and viewers: each step waits until the
// active modal window is the one it acts in (an editor or viewer waiting for
// a button, a message box, a progress window). With the steps used up, an
// editor or viewer still waiting is closed by its close box, so a test never
// hangs. Header only, like qt_test_app.h.

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <deque>
#include <functional>

#include "gui/editor_dialog.h"
#include "gui/progress_window.h"
#include "gui/viewer_dialog.h"
#include "support/qt_test_app.h"
#include "support/qt_user_script.h"

namespace torineo::test {

class ModalScript {
public:
    struct Step {
        std::function<bool(QWidget&)> ready;
        std::function<void(QWidget&)> act;
    };

    explicit ModalScript(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(0);
    }

    bool finished() const { return steps_.empty(); }
    QStringList messages;  // texts of the message boxes the steps answered

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (steps_.empty()) {
            auto* editor = qobject_cast<EditorDialog*>(modal);
            auto* viewer = qobject_cast<ViewerDialog*>(modal);
            if ((editor != nullptr && editor->waitingForCommand()) ||
                (viewer != nullptr && viewer->waitingForCommand()))
                modal->close();
            return;
        }
        if (!steps_.front().ready(*modal)) return;
        const Step step = steps_.front();
        steps_.pop_front();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) messages << box->text();
        step.act(*modal);
    }

    std::deque<Step> steps_;
    QTimer timer_;
};

// Acts in an editor waiting for a button.
inline ModalScript::Step inEditor(std::function<void(QWidget&)> act) {
    return {[](QWidget& w) {
                auto* editor = qobject_cast<EditorDialog*>(&w);
                return editor != nullptr && editor->waitingForCommand();
            },
            std::move(act)};
}

inline ModalScript::Step inViewer(std::function<void(QWidget&)> act) {
    return {[](QWidget& w) {
                auto* viewer = qobject_cast<ViewerDialog*>(&w);
                return viewer != nullptr && viewer->waitingForCommand();
            },
            std::move(act)};
}

inline ModalScript::Step answer(QMessageBox::StandardButton button) {
    return {[](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr; },
            [button](QWidget& box) { clickBoxButton(dynamic_cast<QDialog&>(box), button); }};
}

inline void press(QWidget& window, const char* button) {
    QTest::mouseClick(&child<QPushButton>(window, button), Qt::LeftButton);
}

// Replaces a field's text as the user types it, through the input method.
inline void typeInto(QWidget& window, const char* field, const QString& text) {
    QWidget& input = child<QWidget>(window, field);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(&input)) {
        multi->clear();
    } else if (auto* line = qobject_cast<QLineEdit*>(&input)) {
        line->clear();
    }
    input.setFocus();
    commitText(input, text);
}

// Saves a picture of the window for the documentation when
// TORINEO_SCREENSHOT_DIR names a folder; does nothing otherwise.
inline void screenshot(QWidget& window, const char* name) {
    const QByteArray folder = qgetenv("TORINEO_SCREENSHOT_DIR");
    if (!folder.isEmpty()) window.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

inline void selectRow(QWidget& window, const char* grid, int row) {
    auto& table = child<QTableView>(window, grid);
    const QPoint centre = table.visualRect(table.model()->index(row, 0)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace torineo::test
