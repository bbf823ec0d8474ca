#pragma once
// Checksums over bytes (zlib's CRC-32): to tell a line that a kill cut short
// or a disk spoilt from a whole one, and a file from a changed copy of it.

#include <cstdint>
#include <string>
#include <string_view>

namespace torineo {

std::uint32_t crc32Of(std::string_view bytes);

// The CRC-32 as eight lower-case hexadecimal digits.
std::string crc32Text(std::string_view bytes);

// What tells a file's bytes from a changed copy: their CRC-32 and their
// length ("1a2b3c4d-52311"). It guards against mistakes, not against intent.
std::string contentDigest(std::string_view bytes);

}  // namespace torineo
