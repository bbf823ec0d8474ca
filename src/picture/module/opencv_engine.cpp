/*
 * Implements the picture engine with OpenCV behind the opaque PicturePixels, so callers handle
 * matrices only through shared pointers. A picture is decoded to BGR, shrunk or stretched to a
 * given size in grey, and two such results can then be correlated. Each step gives a new object
 * and leaves its input unchanged.
 */
#include "picture/module/opencv_engine.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "picture/module/image_decode.h"

namespace torineo {

struct PicturePixels {
    cv::Mat mat;
};

namespace {

class OpenCvEngine final : public PictureEngine {
public:
    std::shared_ptr<const PicturePixels> decode(std::string_view bytes) const override {
        cv::Mat decoded = decodeImage(bytes);
        if (decoded.empty()) return nullptr;
        return std::make_shared<const PicturePixels>(PicturePixels{std::move(decoded)});
    }

    ImageSize size(const PicturePixels& pixels) const override { return {pixels.mat.cols, pixels.mat.rows}; }

    std::shared_ptr<const PicturePixels> grey(const PicturePixels& colour, ImageSize size) const override {
        cv::Mat resized;
        cv::resize(colour.mat, resized, cv::Size(size.width, size.height), 0, 0, cv::INTER_AREA);
        cv::Mat grey;
        cv::cvtColor(resized, grey, cv::COLOR_BGR2GRAY);
        return std::make_shared<const PicturePixels>(PicturePixels{std::move(grey)});
    }

    float correlation(const PicturePixels& searched, const PicturePixels& pattern) const override {
        cv::Mat result;
        cv::matchTemplate(searched.mat, pattern.mat, result, cv::TM_CCOEFF_NORMED);
        // Reads only the score with the pattern at the top left corner; for two pictures of equal
        // size the result is 1 x 1, so this is the whole of it.
        return result.at<float>(0, 0);
    }
};

}  // namespace

const PictureEngine& openCvEngine() {
    static const OpenCvEngine engine;
    return engine;
}

}  // namespace torineo
