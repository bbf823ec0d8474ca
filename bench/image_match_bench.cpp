// The work of one marketplace result block in the matching loop: decoding
// the result image, bringing it to the item's working size in grey, and
// rating it against the item image. Arguments: the item image's side, px.

#include <benchmark/benchmark.h>

#include "marketplace/image_match.h"
#include "sites/png_image.h"

namespace torineo {
namespace {

void BM_RateOneResultImage(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string itemBytes = test::makeJpeg(side, side, test::drawn(test::productScene(1), side, side));
    const std::string resultBytes = test::makeJpeg(500, 500, test::drawn(test::productScene(1), 500, 500));
    const ColourImage item = *ColourImage::decode(itemBytes);
    const ImageSize size = workingSize(item.size());
    const GreyImage pattern(item, size);

    for (auto _ : state) {
        const std::optional<ColourImage> result = ColourImage::decode(resultBytes);
        const GreyImage searched(*result, size);
        benchmark::DoNotOptimize(matchRate(searched, pattern));
    }
}
BENCHMARK(BM_RateOneResultImage)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
