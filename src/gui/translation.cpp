/*
 * Loads Qt's Japanese catalogue from Qt's own translations folder; the application owns the
 * translator, and one that fails to load is deleted at once.
 */
#include "gui/translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace torineo {

bool installJapaneseTranslation(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace torineo
