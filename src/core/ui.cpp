/*
 * The three functions share one plain pointer: setUi must store a non-null one before ui() is
 * called.
 */
#include "core/ui.h"

#include <stdexcept>

namespace torineo {

namespace {
Ui* installedUi = nullptr;
}

Ui& ui() {
    if (installedUi == nullptr) throw std::logic_error("no user interface installed");
    return *installedUi;
}

bool uiInstalled() { return installedUi != nullptr; }

void setUi(Ui* implementation) { installedUi = implementation; }

}  // namespace torineo
