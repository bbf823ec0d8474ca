#pragma once
// Differences between Windows and other systems live behind these functions.

#include <string>
#include <vector>

namespace torineo {

// Starts a program as an independent process, without a shell and without
// waiting for it. Throws when it cannot be started.
void startDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);

// The file manager that shows a folder: "explorer" on Windows, "xdg-open" elsewhere.
std::string fileManagerProgram();

// A path as the file manager of this system expects it ("/" becomes "\" on Windows).
std::string nativeFolderPath(const std::string& path);

}  // namespace torineo
