/*
 * Computes a CRC-32 with zlib and formats it as text. crc32Text pads the value to a fixed width,
 * and contentDigest adds the byte count.
 */
#include "core/checksum.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace torineo {

std::uint32_t crc32Of(std::string_view bytes) {
    // The start value is 0, so empty input gives "00000000" and the digest "00000000-0".
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: long inputs go in pieces.
    constexpr std::size_t PIECE = 1U << 30;
    for (std::size_t at = 0; at < bytes.size(); at += PIECE) {
        const std::size_t length = std::min(PIECE, bytes.size() - at);
        // Each call continues from the previous value, so the pieces give the same result as one
        // pass.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(length));
    }
    return static_cast<std::uint32_t>(crc);
}

std::string crc32Text(std::string_view bytes) {
    // Eight digits and the closing NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc32Of(bytes)));
    return text;
}

std::string contentDigest(std::string_view bytes) { return crc32Text(bytes) + "-" + std::to_string(bytes.size()); }

}  // namespace torineo
