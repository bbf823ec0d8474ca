#pragma once
// The window that stands between "実行" in the start window and the tool's
// own window: loading the settings and checking the browser driver take
// seconds, and the user sees what is being done meanwhile.

#include <memory>
#include <string>

#include "core/ui.h"

namespace torineo {

class StartupProgress {
public:
    // Opens the window over the tool of kind `toolKind`. A window that cannot
    // be built is logged and left out: start-up goes on without it.
    explicit StartupProgress(int toolKind);
    ~StartupProgress();
    StartupProgress(const StartupProgress&) = delete;
    StartupProgress& operator=(const StartupProgress&) = delete;

    // What is being checked now.
    void show(const std::string& line);
    // Closes the window before the tool's window opens.
    void close();

private:
    std::unique_ptr<BusyWindow> window_;
};

}  // namespace torineo
