/*
 * Wraps the picture engine's pixels in shared, read-only handles and rates one image against
 * another. Bytes are decoded into a colour image, which is resized into a grey one, and two grey
 * images of equal size give the rate. The engine does the pixel work; the code here guards what
 * goes into it.
 */
#include "marketplace/image_match.h"

#include <string>

#include "core/failure.h"

namespace torineo {

namespace {

constexpr int WORKING_SCALE = 10;

std::string describe(ImageSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

ColourImage::ColourImage(std::shared_ptr<const PicturePixels> pixels) : pixels_(std::move(pixels)) {}

std::optional<ColourImage> ColourImage::decode(std::string_view bytes) {
    std::shared_ptr<const PicturePixels> decoded = pictureEngine().decode(bytes);
    // Stopping here keeps a null pointer out of the handle, which size() and GreyImage dereference
    // without a test.
    if (decoded == nullptr) return std::nullopt;
    return ColourImage(std::move(decoded));
}

ImageSize ColourImage::size() const { return pictureEngine().size(*pixels_); }

ImageSize workingSize(ImageSize size) {
    const ImageSize tenth{size.width / WORKING_SCALE, size.height / WORKING_SCALE};
    // 640x480 becomes 64x48, but 300x9 would become 30x0 and so stays 300x9.
    if (tenth.width == 0 || tenth.height == 0) return size;
    return tenth;
}

GreyImage::GreyImage(const ColourImage& image, ImageSize size) {
    if (size.width <= 0 || size.height <= 0) raiseFailure("cannot bring an image to " + describe(size));
    pixels_ = pictureEngine().grey(*image.pixels_, size);
}

ImageSize GreyImage::size() const { return pictureEngine().size(*pixels_); }

double matchRate(const GreyImage& searched, const GreyImage& pattern) {
    if (searched.size() != pattern.size()) {
        raiseFailure("images of " + describe(searched.size()) + " and " + describe(pattern.size()) +
                     " cannot be rated against each other");
    }
    const float rate = pictureEngine().correlation(*searched.pixels_, *pattern.pixels_) * 100.0f;
    return static_cast<double>(rate);
}

}  // namespace torineo
