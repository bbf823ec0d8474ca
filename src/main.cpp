/*
 * Picks one of two ways to run: with arguments a command-line run that writes to the standard
 * streams, without them the window program. Either way the run's status becomes the exit code.
 */
#include <QApplication>
#include <QCoreApplication>
#include <iostream>

#include "app/startup.h"
#include "app/unattended.h"
#include "core/ui.h"
#include "gui/command_line_parser.h"
#include "gui/qt_ui.h"
#include "gui/theme.h"
#include "gui/translation.h"

int main(int argc, char* argv[]) {
    // With arguments the program runs without windows, and so needs no display.
    if (argc > 1) {
        const QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName("torineo");
        return torineo::runCommandLine(torineo::readCommandLine(QCoreApplication::arguments()), std::cout, std::cerr);
    }
    QApplication application(argc, argv);
    torineo::installJapaneseTranslation(application);
    torineo::applyFramTheme(application);
    torineo::QtUi qtUi;
    torineo::setUi(&qtUi);
    const int status = torineo::runStartup();
    // qtUi lives in this function, so the registered pointer is cleared before it goes.
    torineo::setUi(nullptr);
    return status;
}
