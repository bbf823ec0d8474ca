#pragma once
// Small images made in code, for the images simulated sites serve: PNG
// (lossless) and baseline JPEG (lossy, as photos on the web usually are),
// and pictures that can be drawn at any size.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace torineo::test {

using Rgb = std::array<std::uint8_t, 3>;
using PixelFunction = std::function<Rgb(int x, int y)>;

// An RGB PNG of the given size whose pixels `pixel(x, y)` gives.
std::string makePng(int width, int height, const PixelFunction& pixel);

// A baseline JPEG (YCbCr, no subsampling) of the pixels, at an IJG-style
// quality from 1 (coarsest) to 100.
std::string makeJpeg(int width, int height, const PixelFunction& pixel, int quality = 75);

// A picture independent of size: the colour at a point (u, v) of the unit square.
using Scene = std::function<Rgb(double u, double v)>;

// A photo-like picture: soft-edged coloured shapes on a gradient, laid out by
// `seed`. Different seeds give unrelated pictures.
Scene productScene(unsigned seed);

// The scene drawn at a size: each pixel takes the colour at its centre, so the
// same scene at two sizes is one picture scaled.
PixelFunction drawn(const Scene& scene, int width, int height);

// The scene with every colour inverted: as unlike it as a picture can be.
Scene inverted(const Scene& scene);

}  // namespace torineo::test
