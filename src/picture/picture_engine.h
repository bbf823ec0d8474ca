#pragma once
// Decoding and comparing pictures. The work is done by the picture module
// (torineo_picture.so / .dll beside the program), which the program loads
// the first time it needs a picture: OpenCV and the libraries it pulls in
// stay out of memory while the program only shows its windows.

#include <memory>
#include <string_view>

namespace torineo {

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// Pixels made by the module; only the module knows their form.
struct PicturePixels;

class PictureEngine {
public:
    virtual ~PictureEngine() = default;
    // The 3-channel colour pixels of a JPEG, PNG or WebP file, whatever its
    // name says; null when the bytes are no such picture, are damaged, or
    // pass the size caps.
    virtual std::shared_ptr<const PicturePixels> decode(std::string_view bytes) const = 0;
    virtual ImageSize size(const PicturePixels& pixels) const = 0;
    // Colour pixels brought to `size` (both sides above 0) with area
    // interpolation, in grey.
    virtual std::shared_ptr<const PicturePixels> grey(const PicturePixels& colour, ImageSize size) const = 0;
    // The normalised correlation coefficient of two grey pictures of the
    // same size, worked out in single precision: 1 for identical pictures.
    virtual float correlation(const PicturePixels& searched, const PicturePixels& pattern) const = 0;
};

// What the module exports under PICTURE_ENTRY: its one engine.
using PictureEntry = const PictureEngine* (*)();
inline constexpr const char* PICTURE_ENTRY = "torineo_picture_engine";

// The engine, the module loaded on the first call. Throws when the module
// cannot be loaded; a later call tries again.
const PictureEngine& pictureEngine();

}  // namespace torineo
