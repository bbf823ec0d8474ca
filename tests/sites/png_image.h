#pragma once
// Small PNG images made in code, for the images simulated sites serve.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace torineo::test {

using Rgb = std::array<std::uint8_t, 3>;

// An RGB PNG of the given size whose pixels `pixel(x, y)` gives.
std::string makePng(int width, int height, const std::function<Rgb(int x, int y)>& pixel);

}  // namespace torineo::test
