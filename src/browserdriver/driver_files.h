#pragma once
// Putting a driver executable in place: it is written whole under a temporary
// name in the same store first and renamed into place only then, so a kill or
// a full disk leaves the old driver (or none), never part of one.

#include <filesystem>
#include <string>
#include <string_view>

namespace torineo {

// Writes `bytes` to `temporary`, makes it executable and renames it over
// `destination`, replacing a driver that is there, a read-only one included.
// Throws a Failure naming the file and the reason; `temporary` is gone then.
void installDriver(std::string_view bytes, const std::filesystem::path& temporary,
                   const std::filesystem::path& destination);

// Copies a driver executable from `source` to `destination` the same way,
// through a temporary file beside `destination`, with the file system's own
// copy (the driver is never held in memory).
void copyDriver(const std::filesystem::path& source, const std::filesystem::path& destination);

// The bytes of the one member `member` of the zip archive `archive`. Every
// member is read to its end and checked against its checksum and size.
// Nothing of the archive is written anywhere. Throws Failure when the archive
// cannot be read, holds no such member, `member` is no regular file, or any
// member is larger than a driver can be or does not match its checksum or
// size.
std::string readDriverMember(const std::filesystem::path& archive, const std::string& member);

}  // namespace torineo
