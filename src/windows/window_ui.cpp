/*
 * Gives the installed Ui as a WindowUi, or throws logic_error when it opens no windows.
 */
#include "windows/window_ui.h"

#include <stdexcept>

namespace torineo {

WindowUi& windowUi() {
    auto* windows = dynamic_cast<WindowUi*>(&ui());
    if (windows == nullptr) throw std::logic_error("the user interface installed opens no windows");
    return *windows;
}

}  // namespace torineo
