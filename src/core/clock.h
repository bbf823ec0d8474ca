#pragma once
// Local times as the program writes them.

#include <chrono>
#include <string>

namespace torineo {

// "2026/01/05 09:03:07"
std::string formatLocalTime(std::chrono::system_clock::time_point when);
// "20260105090307"
std::string formatFileStamp(std::chrono::system_clock::time_point when);

}  // namespace torineo
