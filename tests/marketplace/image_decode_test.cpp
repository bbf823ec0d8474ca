// Decoding pictures with the format decoders: every fixture decodes to the
// same pixels and rates as OpenCV's own image-file module made of it (the
// figures in fixtures/images/expected.tsv were taken from it), files it could
// not read stay unreadable, and hostile files are refused before decoding.

#include "picture/module/image_decode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "marketplace/image_match.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

std::string image(const std::string& name) { return test::readFileBytes(test::fixturePath("images/" + name)); }

struct Expected {
    std::string file;
    bool decodes = false;
    int width = 0;
    int height = 0;
    std::array<double, 3> sums{};  // blue, green, red
    double asResult = 0;           // rated as a result image of baseline.jpg
    double asItem = 0;             // rated as the item image, baseline.jpg the result
};

std::vector<Expected> expectedTable() {
    std::ifstream in(test::fixturePath("images/expected.tsv"));
    std::vector<Expected> table;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream fields(line);
        Expected e;
        std::string width;
        fields >> e.file >> width;
        e.decodes = width != "-";
        if (e.decodes) {
            e.width = std::stoi(width);
            fields >> e.height >> e.sums[0] >> e.sums[1] >> e.sums[2] >> e.asResult >> e.asItem;
        }
        table.push_back(e);
    }
    return table;
}

double rate(const ColourImage& item, const ColourImage& result) {
    const ImageSize size = workingSize(item.size());
    return matchRate(GreyImage(result, size), GreyImage(item, size));
}

TEST(ImageDecode, EveryFixtureGivesThePixelsAndRatesOfBefore) {
    const std::vector<Expected> table = expectedTable();
    ASSERT_GE(table.size(), 20u);
    const std::optional<ColourImage> reference = ColourImage::decode(image("baseline.jpg"));
    ASSERT_TRUE(reference);
    for (const Expected& e : table) {
        const cv::Mat pixels = decodeImage(image(e.file));
        ASSERT_EQ(!pixels.empty(), e.decodes) << e.file;
        if (!e.decodes) {
            EXPECT_FALSE(ColourImage::decode(image(e.file))) << e.file;
            continue;
        }
        EXPECT_EQ(pixels.type(), CV_8UC3) << e.file;
        EXPECT_EQ(pixels.cols, e.width) << e.file;
        EXPECT_EQ(pixels.rows, e.height) << e.file;
        const cv::Scalar sums = cv::sum(pixels);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(sums[c], e.sums[c]) << e.file << " channel " << c;
        const std::optional<ColourImage> decoded = ColourImage::decode(image(e.file));
        ASSERT_TRUE(decoded) << e.file;
        EXPECT_NEAR(rate(*reference, *decoded), e.asResult, 1e-4) << e.file;
        EXPECT_NEAR(rate(*decoded, *reference), e.asItem, 1e-4) << e.file;
    }
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

// rgb.png with its header claiming another size (the header checksum made to fit).
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = image("rgb.png");
    constexpr std::size_t IHDR_TYPE_AT = 12;
    constexpr std::size_t IHDR_DATA_SIZE = 13;
    putBigEndian(png, IHDR_TYPE_AT + 4, width);
    putBigEndian(png, IHDR_TYPE_AT + 8, height);
    putBigEndian(png, IHDR_TYPE_AT + 4 + IHDR_DATA_SIZE, crc32(png.substr(IHDR_TYPE_AT, 4 + IHDR_DATA_SIZE)));
    return png;
}

// A small PNG whose text chunk right after the header claims 1.7 GB.
std::string pngWithHugeTextChunk() {
    const std::string png = image("rgb.png");
    constexpr std::size_t AFTER_IHDR = 33;
    std::string chunk = "\x65\x00\x00\x00tEXtComment";
    chunk += '\0';
    chunk += std::string(200, 'x');
    return png.substr(0, AFTER_IHDR) + chunk + png.substr(AFTER_IHDR, 20);
}

// baseline.jpg with its frame header claiming another size.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::string jpeg = image("baseline.jpg");
    const std::size_t frame = jpeg.find("\xFF\xC0");
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// lossy.webp with its frame header claiming the largest size the format holds.
std::string webpClaimingTheLargestSize() {
    std::string webp = image("lossy.webp");
    constexpr std::size_t SIZE_AT = 26;
    for (std::size_t i = 0; i < 4; ++i) webp[SIZE_AT + i] = static_cast<char>(i % 2 == 0 ? 0xFF : 0x3F);
    return webp;
}

TEST(ImageDecode, HostileFilesAreRefusedBeforeTheirPixelsAreDecoded) {
    const std::string overlong = image("baseline.jpg") + std::string(MAX_IMAGE_FILE_BYTES, '\0');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PNG claiming 100000 x 100000", pngClaiming(100000, 100000)},
        {"PNG claiming 40000 x 1001", pngClaiming(40000, 1001)},
        {"PNG with a 1.7 GB text chunk", pngWithHugeTextChunk()},
        {"JPEG claiming 65000 x 65000", jpegClaiming(65000, 65000)},
        {"WebP claiming 16383 x 16383", webpClaimingTheLargestSize()},
        {"JPEG followed by more bytes than the file cap", overlong},
        {"PNG claiming 0 x 10", pngClaiming(0, 10)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_TRUE(decodeImage(bytes).empty()) << what;
        EXPECT_FALSE(ColourImage::decode(bytes)) << what;
    }
    // The file cap is on the bytes, not on the picture they hold.
    EXPECT_FALSE(decodeImage(image("baseline.jpg") + std::string(1024, '\0')).empty());
}

TEST(ImageDecode, PixelCapHoldsForEveryShape) {
    struct Case {
        long long width;
        long long height;
        bool within;
    };
    const std::vector<Case> cases = {
        {1, 1, true},
        {8000, 5000, true},
        {8001, 5000, false},
        {MAX_IMAGE_PIXELS, 1, true},
        {1, MAX_IMAGE_PIXELS + 1, false},
        {0, 5, false},
        {-3, -3, false},
        {1LL << 32, 1LL << 32, false},
    };
    for (const Case& c : cases) EXPECT_EQ(withinPixelCap(c.width, c.height), c.within) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace torineo
