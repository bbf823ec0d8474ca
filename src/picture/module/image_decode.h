#pragma once
// Picture files decoded into 3-channel BGR matrices by the decoder made for
// each format the sites serve: JPEG (libjpeg-turbo), PNG (libpng) and WebP
// (libwebp). Colours, alpha, bit depth and JPEG orientation are handled as
// OpenCV's own image-file module handles them, so rates stay what they were.
// Internal to the picture module.

#include <cstddef>
#include <opencv2/core.hpp>
#include <string_view>

namespace torineo {

// Pictures on the sites are tens of kilobytes and well under a few thousand
// pixels a side; anything far beyond is refused before it is decoded.
inline constexpr std::size_t MAX_IMAGE_FILE_BYTES = 32 * 1024 * 1024;
inline constexpr long long MAX_IMAGE_PIXELS = 40'000'000;
// No ancillary chunk (text, profile) of a picture needs more.
inline constexpr std::size_t MAX_IMAGE_CHUNK_BYTES = 1024 * 1024;

// The picture, or an empty matrix when the bytes are no picture of a known
// format, are damaged beyond what its decoder takes, or pass a cap.
cv::Mat decodeImage(std::string_view bytes);

// True when a picture of this size may be decoded.
bool withinPixelCap(long long width, long long height);

// One format each; the bytes begin with that format's signature.
cv::Mat decodeJpeg(std::string_view bytes);
cv::Mat decodePng(std::string_view bytes);
cv::Mat decodeWebp(std::string_view bytes);

// The orientation (1 to 8) that a JPEG's Exif block names, or 1.
int exifOrientation(std::string_view exifBlock);
// The picture turned and mirrored upright for an Exif orientation.
cv::Mat upright(cv::Mat picture, int orientation);

}  // namespace torineo
