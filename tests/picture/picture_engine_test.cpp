// The picture module comes into the process with the first picture: until
// then no OpenCV library is mapped; then pictures decode and compare through it.
#include "picture/picture_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sites/png_image.h"

namespace torineo {
namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

TEST(PictureEngine, OpenCvIsLoadedWithTheFirstPictureOnly) {
    EXPECT_FALSE(mapped("libopencv_core"));
    const PictureEngine& engine = pictureEngine();
    EXPECT_TRUE(mapped("libopencv_core"));
    EXPECT_EQ(&pictureEngine(), &engine);

    const auto picture = engine.decode(test::makePng(40, 30, test::drawn(test::productScene(3), 40, 30)));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(engine.size(*picture), (ImageSize{40, 30}));
    const auto grey = engine.grey(*picture, {8, 6});
    EXPECT_EQ(engine.size(*grey), (ImageSize{8, 6}));
    EXPECT_NEAR(engine.correlation(*grey, *grey), 1.0f, 1e-5f);
    EXPECT_EQ(engine.decode("no picture"), nullptr);
}

}  // namespace
}  // namespace torineo
