#include "marketplace/image_match.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "core/failure.h"
#include "marketplace/image_decode.h"

namespace torineo {

struct ColourImage::Pixels {
    cv::Mat mat;
};

struct GreyImage::Pixels {
    cv::Mat mat;
};

namespace {

constexpr int WORKING_SCALE = 10;

ImageSize sizeOf(const cv::Mat& mat) { return {mat.cols, mat.rows}; }

std::string describe(ImageSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

ColourImage::ColourImage(std::shared_ptr<const Pixels> pixels) : pixels_(std::move(pixels)) {}

std::optional<ColourImage> ColourImage::decode(std::string_view bytes) {
    cv::Mat decoded = decodeImage(bytes);
    if (decoded.empty()) return std::nullopt;
    return ColourImage(std::make_shared<const Pixels>(Pixels{std::move(decoded)}));
}

ImageSize ColourImage::size() const { return sizeOf(pixels_->mat); }

ImageSize workingSize(ImageSize size) {
    const ImageSize tenth{size.width / WORKING_SCALE, size.height / WORKING_SCALE};
    if (tenth.width == 0 || tenth.height == 0) return size;
    return tenth;
}

GreyImage::GreyImage(const ColourImage& image, ImageSize size) {
    if (size.width <= 0 || size.height <= 0) raiseFailure("cannot bring an image to " + describe(size));
    cv::Mat resized;
    cv::resize(image.pixels_->mat, resized, cv::Size(size.width, size.height), 0, 0, cv::INTER_AREA);
    cv::Mat grey;
    cv::cvtColor(resized, grey, cv::COLOR_BGR2GRAY);
    pixels_ = std::make_shared<const Pixels>(Pixels{std::move(grey)});
}

ImageSize GreyImage::size() const { return sizeOf(pixels_->mat); }

double matchRate(const GreyImage& searched, const GreyImage& pattern) {
    if (searched.size() != pattern.size()) {
        raiseFailure("images of " + describe(searched.size()) + " and " + describe(pattern.size()) +
                     " cannot be rated against each other");
    }
    cv::Mat result;
    cv::matchTemplate(searched.pixels_->mat, pattern.pixels_->mat, result, cv::TM_CCOEFF_NORMED);
    const float rate = result.at<float>(0, 0) * 100.0f;
    return static_cast<double>(rate);
}

}  // namespace torineo
