/*
 * Decodes WebP straight into the rows of a BGR matrix, after the size in the header has passed the
 * pixel cap and before any pixel memory is taken.
 */
#include <webp/decode.h>

#include "picture/module/image_decode.h"

namespace torineo {

cv::Mat decodeWebp(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(data, bytes.size(), &width, &height) || !withinPixelCap(width, height)) return {};
    cv::Mat picture(height, width, CV_8UC3);
    // Counts whole row steps, including any padding.
    const auto size = static_cast<std::size_t>(picture.step) * static_cast<std::size_t>(height);
    if (WebPDecodeBGRInto(data, bytes.size(), picture.data, size, static_cast<int>(picture.step)) == nullptr) return {};
    return picture;
}

}  // namespace torineo
