// The entry of the gui tests: the QApplication lives on this stack frame so
// that Qt tears its devices and windows down before the process exits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Windows that delete themselves when closed (quick messages whose time
    // has not run out) are closed and deleted here, not leaked at exit.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
