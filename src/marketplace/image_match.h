#pragma once
// Comparing an auction item's main image with a marketplace result image:
// both are brought to a tenth of the item image's size, in grey, and compared
// with the normalised correlation coefficient. The pixels are the picture
// module's; these types are all the rest of the program sees of them.

#include <memory>
#include <optional>
#include <string_view>

#include "picture/picture_engine.h"

namespace torineo {

// A decoded 3-channel colour image.
class ColourImage {
public:
    // Decodes a JPEG, PNG or WebP file, whatever its name says; absent when
    // the bytes are no such picture, are damaged, or pass the size caps.
    static std::optional<ColourImage> decode(std::string_view bytes);
    ImageSize size() const;

private:
    friend class GreyImage;
    explicit ColourImage(std::shared_ptr<const PicturePixels> pixels);
    std::shared_ptr<const PicturePixels> pixels_;
};

// A tenth of each side, truncated; the image's own size when either side
// comes to 0, so that a thin image is still compared.
ImageSize workingSize(ImageSize size);

// A colour image resized to a given size with area interpolation, in grey.
class GreyImage {
public:
    GreyImage(const ColourImage& image, ImageSize size);
    ImageSize size() const;

private:
    friend double matchRate(const GreyImage& searched, const GreyImage& pattern);
    std::shared_ptr<const PicturePixels> pixels_;
};

// The normalised correlation coefficient of two grey images of the same
// size, times 100, worked out in single precision: 100 for identical images.
// Throws when the sizes differ.
double matchRate(const GreyImage& searched, const GreyImage& pattern);

}  // namespace torineo
