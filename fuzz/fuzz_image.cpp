// Pictures from any bytes: decoded within the caps or refused, and a decoded
// picture rated against itself gives a rate within the correlation's range.
#include <cmath>
#include <cstdint>

#include "marketplace/image_match.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<ColourImage> picture = ColourImage::decode(bytes);
    if (!picture) return 0;
    const ImageSize size2 = picture->size();
    fuzz::require(size2.width > 0 && size2.height > 0, "a decoded picture has pixels");
    const GreyImage grey(*picture, workingSize(size2));
    const double rate = matchRate(grey, grey);
    fuzz::require(std::isnan(rate) || std::abs(rate) <= 100.001, "a rate lies within -100 to 100");
    return 0;
}
