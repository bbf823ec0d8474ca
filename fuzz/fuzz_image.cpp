// Pictures from any bytes: decoded within the caps or refused, and a decoded
// picture rated against itself gives a rate within the correlation's range.
// The picture code is linked in, not loaded as the program loads it, so that
// the fuzzer sees its coverage.
#include <cmath>
#include <cstdint>

#include "marketplace/image_match.h"
#include "picture/module/opencv_engine.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PictureEngine& engine = openCvEngine();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto picture = engine.decode(bytes);
    if (picture == nullptr) return 0;
    const ImageSize pictureSize = engine.size(*picture);
    fuzz::require(pictureSize.width > 0 && pictureSize.height > 0, "a decoded picture has pixels");
    const auto grey = engine.grey(*picture, workingSize(pictureSize));
    const float rate = engine.correlation(*grey, *grey) * 100.0f;
    fuzz::require(std::isnan(rate) || std::abs(rate) <= 100.001f, "a rate lies within -100 to 100");
    return 0;
}
