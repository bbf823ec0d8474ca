/*
 * Breaks a time point into local calendar fields and prints them through a fixed pattern.
 */
#include "core/clock.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace torineo {

namespace {
std::tm localParts(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order. Both variants fill the caller's
    // struct instead of a shared static one.
    localtime_s(&parts, &seconds);
#else
    localtime_r(&seconds, &parts);
#endif
    return parts;
}

std::string format(std::chrono::system_clock::time_point when, const char* pattern) {
    const std::tm parts = localParts(when);
    std::ostringstream out;
    out << std::put_time(&parts, pattern);
    return out.str();
}
}  // namespace

std::string formatLocalTime(std::chrono::system_clock::time_point when) { return format(when, "%Y/%m/%d %H:%M:%S"); }

// The finest field is the second, so two times within the same second give the same stamp.
std::string formatFileStamp(std::chrono::system_clock::time_point when) { return format(when, "%Y%m%d%H%M%S"); }

}  // namespace torineo
