#pragma once
// Helpers for tests that drive real Qt windows (QT_QPA_PLATFORM=offscreen).
// Header only: the shared support library is built without Qt.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/ui.h"
#include "gui/qt_ui.h"

namespace torineo::test {

// The process's QApplication, made by the gui tests' own main().
inline QApplication& testApplication() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// Answers the next modal dialog that opens: `answer` runs once, inside the
// dialog's own loop, as soon as the dialog is the active modal window. The
// watch stops when the object goes away.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QDialog&)> answer)
        : before_(qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog == before_ || !dialog->isVisible()) return;
            timer_.stop();
            answered_ = true;
            answer(*dialog);
        });
        timer_.start(0);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool answered() const { return answered_; }

private:
    QPointer<QDialog> before_;
    QTimer timer_;
    bool answered_ = false;
};

// Clicks one of a message box's standard buttons with the mouse.
inline void clickBoxButton(QDialog& dialog, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    QAbstractButton* button = box == nullptr ? nullptr : box->button(which);
    if (button != nullptr) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        dialog.reject();  // never leave a test hanging in a modal loop
    }
}

// The visible top-level window titled `title`, or nullptr.
inline QWidget* findTopLevel(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title) return widget;
    }
    return nullptr;
}

// Installs a QtUi as the engine's Ui for the life of the object.
class ScopedQtUi {
public:
    ScopedQtUi() {
        testApplication();
        setUi(&ui);
    }
    ~ScopedQtUi() { setUi(nullptr); }
    ScopedQtUi(const ScopedQtUi&) = delete;
    ScopedQtUi& operator=(const ScopedQtUi&) = delete;
    QtUi ui;
};

}  // namespace torineo::test
