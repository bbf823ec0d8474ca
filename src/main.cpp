#include <QApplication>

#include "app/startup.h"
#include "core/ui.h"
#include "gui/qt_ui.h"
#include "gui/theme.h"
#include "gui/translation.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    torineo::installJapaneseTranslation(application);
    torineo::applyFramTheme(application);
    torineo::QtUi qtUi;
    torineo::setUi(&qtUi);
    const int status = torineo::runStartup();
    torineo::setUi(nullptr);
    return status;
}
