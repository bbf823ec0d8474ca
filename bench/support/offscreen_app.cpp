/*
 * Creates the QApplication on the first call, with static arguments because Qt keeps references to
 * argc and argv.
 */
#include "support/offscreen_app.h"

#include <QApplication>

namespace torineo::bench {

QApplication& offscreenApplication() {
    static int argc = 1;
    static char name[] = "torineo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

}  // namespace torineo::bench
