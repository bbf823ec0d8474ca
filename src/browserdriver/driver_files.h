#pragma once
// Putting a driver executable in place: the store's copies and the active
// driver are replaced whole, so a kill or a full disk leaves the old driver.

#include <filesystem>
#include <string>
#include <string_view>

namespace torineo {

// Writes `bytes` as the driver at `destination` (replacing one that is there)
// and makes it executable. Throws on failure.
void installDriver(std::string_view bytes, const std::filesystem::path& destination);

// Copies a driver executable from `source` to `destination` the same way.
void copyDriver(const std::filesystem::path& source, const std::filesystem::path& destination);

// The one member `member` of the zip archive `archive`, taken out to
// `destination` the same way. Nothing else of the archive is written, and no
// path inside the archive decides where anything goes. Throws Failure when the
// archive cannot be read or holds no such member.
void extractDriver(const std::filesystem::path& archive, const std::string& member,
                   const std::filesystem::path& destination);

}  // namespace torineo
