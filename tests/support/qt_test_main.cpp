// The entry of the gui tests: the QApplication lives on this stack frame so
// that Qt tears its devices and windows down before the process exits.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
