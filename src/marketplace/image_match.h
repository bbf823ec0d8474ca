#pragma once
// Comparing an auction item's main image with a marketplace result image:
// both are brought to a tenth of the item image's size, in grey, and compared
// with the normalised correlation coefficient. The only place that knows
// OpenCV; the types below keep it out of every other file.

#include <memory>
#include <optional>
#include <string_view>

namespace torineo {

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// A decoded 3-channel colour image.
class ColourImage {
public:
    // Decodes a JPEG, PNG or WebP file, whatever its name says; absent when
    // the bytes are no such picture, are damaged, or pass the size caps.
    static std::optional<ColourImage> decode(std::string_view bytes);
    ImageSize size() const;

private:
    friend class GreyImage;
    struct Pixels;
    explicit ColourImage(std::shared_ptr<const Pixels> pixels);
    std::shared_ptr<const Pixels> pixels_;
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
    struct Pixels;
    std::shared_ptr<const Pixels> pixels_;
};

// The normalised correlation coefficient of two grey images of the same
// size, times 100, worked out in single precision: 100 for identical images.
// Throws when the sizes differ.
double matchRate(const GreyImage& searched, const GreyImage& pattern);

}  // namespace torineo
