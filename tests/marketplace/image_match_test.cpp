// Image rates on real encoded images: a copy of the item image, scaled or
// re-encoded, rates far above a usual threshold; an unrelated one far below.

#include "marketplace/image_match.h"

#include <gtest/gtest.h>

#include "sites/png_image.h"

namespace torineo {
namespace {

using test::drawn;
using test::makeJpeg;
using test::makePng;
using test::productScene;

// Stands for a threshold a user might set. The tests compare strictly above it, so a rate of
// exactly 80 would not count as a match.
constexpr double USUAL_THRESHOLD = 80.0;

// Throws when the bytes are no image, so a broken test picture fails the test with a clear message
// and not through an empty optional.
ColourImage decoded(const std::string& bytes) {
    std::optional<ColourImage> image = ColourImage::decode(bytes);
    if (!image) throw std::runtime_error("the test image does not decode");
    return *image;
}

// The rate of a result image against an item image, the way the matching loop works them out.
double rateOf(const std::string& resultBytes, const std::string& itemBytes) {
    const ColourImage item = decoded(itemBytes);
    // The item image decides the working size and the result image is then forced to it, whatever
    // its own proportions. For a 640x480 item both become 64x48, which meets matchRate's demand
    // for equal sizes.
    const GreyImage pattern(item, workingSize(item.size()));
    return matchRate(GreyImage(decoded(resultBytes), pattern.size()), pattern);
}

TEST(ImageRate, CopiesRateAboveAndOtherPicturesBelowAUsualThreshold) {
    const test::Scene item = productScene(1);
    const std::string itemImage = makePng(640, 480, drawn(item, 640, 480));
    struct Case {
        const char* what;
        std::string result;
        bool above;
    };
    // Every copy shows the scene of productScene(1) and differs in size, proportions or coding
    // loss. The 160x160 thumbnail has lost the 4:3 shape, but scaling it to 64x48 stretches it
    // back over the item. The other pictures must stay at or below the threshold, the negative
    // included, which has the same outlines with its tones reversed.
    const std::vector<Case> cases = {
        {"the same file", itemImage, true},
        {"scaled down, PNG", makePng(300, 225, drawn(item, 300, 225)), true},
        {"scaled up, JPEG", makeJpeg(1000, 750, drawn(item, 1000, 750), 60), true},
        {"same size, coarse JPEG", makeJpeg(640, 480, drawn(item, 640, 480), 20), true},
        {"stretched square thumbnail, JPEG", makeJpeg(160, 160, drawn(item, 160, 160)), true},
        {"another picture", makeJpeg(640, 480, drawn(productScene(2), 640, 480)), false},
        {"a third picture, scaled", makePng(320, 240, drawn(productScene(3), 320, 240)), false},
        {"the picture in negative", makePng(640, 480, drawn(test::inverted(item), 640, 480)), false},
    };
    for (const Case& c : cases) {
        const double rate = rateOf(c.result, itemImage);
        EXPECT_EQ(rate > USUAL_THRESHOLD, c.above) << c.what << ": " << rate;
        // The rate may pass 100 slightly through rounding, so the upper bound has a small margin.
        EXPECT_LE(rate, 100.0 + 1e-4) << c.what;
    }
}

TEST(ImageRate, IdenticalImagesRateOneHundredAndANegativeMinusOneHundred) {
    const test::Scene item = productScene(4);
    const std::string itemImage = makeJpeg(200, 150, drawn(item, 200, 150));
    EXPECT_NEAR(rateOf(itemImage, itemImage), 100.0, 1e-3);
    // The negative is encoded as a JPEG of its own, so its pixels are not the exact opposite of
    // the item's; the margin is therefore 2.0, against 1e-3 for two identical files.
    EXPECT_NEAR(rateOf(makeJpeg(200, 150, drawn(test::inverted(item), 200, 150)), itemImage), -100.0, 2.0);
}

TEST(ImageRate, RateIsTheSinglePrecisionValueTakenAsAReal) {
    const std::string itemImage = makePng(120, 90, drawn(productScene(5), 120, 90));
    const double rate = rateOf(makeJpeg(120, 90, drawn(productScene(5), 120, 90), 30), itemImage);
    // The round trip through float changes any value that needs more than single precision, so
    // equality shows that the rate was a float before it became a double. Code that compares rates
    // exactly relies on this.
    EXPECT_EQ(rate, static_cast<double>(static_cast<float>(rate)));
    // The same pair always gives the same rate, so two equal results tie exactly.
    EXPECT_EQ(rateOf(makeJpeg(120, 90, drawn(productScene(5), 120, 90), 30), itemImage), rate);
}

TEST(WorkingSize, IsATenthOfEachSideOrTheOwnSizeWhenASideComesToZero) {
    struct Case {
        ImageSize image;
        ImageSize working;
    };
    // The division drops the remainder: 99x1005 gives 9x100. With 8x300 the width would come to 8
    // / 10 = 0, so both sides keep their own length, and not just the short one. 10x10 is the
    // smallest image that is still reduced, to 1x1.
    const std::vector<Case> cases = {
        {{640, 480}, {64, 48}}, {{8, 300}, {8, 300}},   {{300, 9}, {300, 9}},
        {{10, 10}, {1, 1}},     {{99, 1005}, {9, 100}}, {{9, 9}, {9, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workingSize(c.image), c.working) << c.image.width << "x" << c.image.height;
    }
}

TEST(WorkingSize, ThinItemImageIsComparedAtItsOwnSizeAgainstAResultOfAnySize) {
    const test::Scene item = productScene(6);
    const ColourImage thin = decoded(makePng(8, 300, drawn(item, 8, 300)));
    // A width of 8 is below ten, so the pattern keeps all 300 rows and result images are scaled to
    // this narrow shape.
    const GreyImage pattern(thin, workingSize(thin.size()));
    ASSERT_EQ(pattern.size(), (ImageSize{8, 300}));

    // 64x2400 is the thin image times eight on both sides, so scaling it down to 8x300 does not
    // distort it and the copy still rates high.
    const GreyImage wide(decoded(makeJpeg(64, 2400, drawn(item, 64, 2400))), pattern.size());
    EXPECT_EQ(wide.size(), (ImageSize{8, 300}));
    EXPECT_GT(matchRate(wide, pattern), USUAL_THRESHOLD);
    // A landscape picture squeezed into 8x300 must not come to resemble the item just because so
    // few columns are left.
    const GreyImage other(decoded(makePng(640, 480, drawn(productScene(7), 640, 480))), pattern.size());
    EXPECT_LT(matchRate(other, pattern), USUAL_THRESHOLD);
}

TEST(ImageRate, ImagesOfDifferentSizesAreNotRated) {
    const ColourImage image = decoded(makePng(40, 30, drawn(productScene(8), 40, 30)));
    // Both grey images come from one picture, so the sizes 4x3 and 5x3 are the sole difference and
    // must be what makes matchRate throw.
    EXPECT_THROW(matchRate(GreyImage(image, {4, 3}), GreyImage(image, {5, 3})), std::exception);
}

TEST(ImageDecode, ReadsImagesByContentAndNothingElse) {
    const auto png = ColourImage::decode(makePng(7, 5, drawn(productScene(9), 7, 5)));
    const auto jpeg = ColourImage::decode(makeJpeg(33, 17, drawn(productScene(9), 33, 17)));
    // Both optionals are asserted before use, because reading the size through an empty one would
    // be undefined behaviour.
    ASSERT_TRUE(png);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(png->size(), (ImageSize{7, 5}));
    EXPECT_EQ(jpeg->size(), (ImageSize{33, 17}));

    // Twenty bytes hold the PNG signature, the length and type of the first chunk and the width,
    // but end before the height. The start looks like a PNG, so recognising it is not enough to
    // decode it.
    const std::string truncatedHeader = makePng(7, 5, drawn(productScene(9), 7, 5)).substr(0, 20);
    for (const std::string& bytes :
         {std::string(), std::string("<html><body>Not Found</body></html>"), truncatedHeader}) {
        // The byte count tells the inputs apart in a failure message; the empty string shows as 0
        // bytes.
        EXPECT_FALSE(ColourImage::decode(bytes)) << bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace torineo
