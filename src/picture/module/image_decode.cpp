/*
 * Picks a decoder by the first bytes of a picture and supplies what the decoders share: the pixel
 * cap, the Exif orientation reader and the turn to upright. The JPEG path uses all three: it
 * checks the cap after the header, reads the orientation from a saved marker and passes the
 * decoded matrix through upright().
 */
#include "picture/module/image_decode.h"

#include <cstdint>

namespace torineo {

namespace {

constexpr std::string_view JPEG_SIGNATURE = "\xFF\xD8\xFF";
constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1A\n";
constexpr std::string_view RIFF = "RIFF";
constexpr std::string_view WEBP = "WEBPVP8";
constexpr std::size_t WEBP_FORM_AT = 8;
constexpr std::uint16_t ORIENTATION_TAG = 0x0112;
constexpr std::uint16_t SHORT_TYPE = 3;
constexpr std::size_t TIFF_AT = 6;  // after "Exif\0\0"
constexpr std::size_t IFD_ENTRY_SIZE = 12;

bool startsWith(std::string_view bytes, std::string_view signature, std::size_t at = 0) {
    return bytes.size() >= at + signature.size() && bytes.substr(at, signature.size()) == signature;
}

// Reads 2 or 4 bytes of a TIFF block in its byte order; false past the end.
class TiffReader {
public:
    explicit TiffReader(std::string_view tiff) : tiff_(tiff), bigEndian_(tiff.starts_with("MM")) {}

    bool read(std::size_t at, std::size_t width, std::uint32_t& value) const {
        // Subtracting instead of adding `width` to `at` keeps a huge offset from wrapping round.
        if (at > tiff_.size() || tiff_.size() - at < width) return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Little-endian bytes are walked from the last: 12 01 gives 0x01, then 0x0112.
            const auto byte = static_cast<std::uint8_t>(tiff_[at + (bigEndian_ ? i : width - 1 - i)]);
            value = (value << 8) | byte;
        }
        return true;
    }

private:
    std::string_view tiff_;
    bool bigEndian_;
};

}  // namespace

bool withinPixelCap(long long width, long long height) {
    // Dividing avoids an overflowing product: a width of 8000 allows heights up to 5000.
    return width > 0 && height > 0 && width <= MAX_IMAGE_PIXELS && height <= MAX_IMAGE_PIXELS / width;
}

int exifOrientation(std::string_view exifBlock) {
    if (!startsWith(exifBlock, std::string_view("Exif\0\0", 6))) return 1;
    const std::string_view tiff = exifBlock.substr(TIFF_AT);
    if (!tiff.starts_with("II") && !tiff.starts_with("MM")) return 1;
    const TiffReader reader(tiff);
    std::uint32_t ifd = 0;
    std::uint32_t entries = 0;
    if (!reader.read(4, 4, ifd) || !reader.read(ifd, 2, entries)) return 1;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Offsets count from the TIFF header, and the entries follow a 2-byte count: with the
        // directory at 8, the second entry starts at 8 + 2 + 12 = 22.
        const std::size_t entry = ifd + 2 + i * IFD_ENTRY_SIZE;
        std::uint32_t tag = 0;
        std::uint32_t type = 0;
        std::uint32_t value = 0;
        if (!reader.read(entry, 2, tag) || !reader.read(entry + 2, 2, type)) return 1;
        if (tag != ORIENTATION_TAG) continue;
        if (type != SHORT_TYPE || !reader.read(entry + 8, 2, value) || value < 1 || value > 8) return 1;
        return static_cast<int>(value);
    }
    return 1;
}

cv::Mat upright(cv::Mat picture, int orientation) {
    constexpr int HORIZONTALLY = 1;
    constexpr int VERTICALLY = 0;
    constexpr int BOTH = -1;
    // Orientations 5 to 8 swap the sides, and the flip must come after: for 6, transpose and
    // horizontal flip make a clockwise quarter turn. 5 needs the transpose alone.
    if (orientation >= 5) cv::transpose(picture, picture);
    switch (orientation) {
        case 2:
        case 6:
            cv::flip(picture, picture, HORIZONTALLY);
            break;
        case 3:
        case 7:
            cv::flip(picture, picture, BOTH);
            break;
        case 4:
        case 8:
            cv::flip(picture, picture, VERTICALLY);
            break;
        default:
            break;
    }
    return picture;
}

cv::Mat decodeImage(std::string_view bytes) {
    if (bytes.size() > MAX_IMAGE_FILE_BYTES) return {};
    if (startsWith(bytes, JPEG_SIGNATURE)) return decodeJpeg(bytes);
    if (startsWith(bytes, PNG_SIGNATURE)) return decodePng(bytes);
    // RIFF also holds other media, so the form at byte 8 is checked too, past the 4 size bytes.
    if (startsWith(bytes, RIFF) && startsWith(bytes, WEBP, WEBP_FORM_AT)) return decodeWebp(bytes);
    return {};
}

}  // namespace torineo
