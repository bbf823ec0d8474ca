// PNG through libpng. libpng reports errors by longjmp to the setjmp in
// readInto, whose callees between hold no object with a destructor; the
// picture is written through a pointer into the caller's matrix.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "picture/module/image_decode.h"

namespace torineo {

namespace {

struct Input {
    std::string_view bytes;
    std::size_t at = 0;
};

void readBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* input = static_cast<Input*>(png_get_io_ptr(png));
    if (input->bytes.size() - input->at < count) png_error(png, "the picture ends early");
    std::copy_n(input->bytes.data() + input->at, count, data);
    input->at += count;
}

void keepQuiet(png_structp, png_const_charp) {}

[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The transformations OpenCV's own reader asks for a colour picture: 16 bits
// cut to 8, alpha dropped, palettes and grey expanded, channels in BGR order.
void askForBgr(png_structp png, int colourType, int bitDepth) {
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_strip_alpha(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) != 0) {
        png_set_bgr(png);
    } else {
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
}

bool readInto(png_structp png, png_infop info, std::vector<png_bytep>* rows, cv::Mat* picture) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!withinPixelCap(width, height)) return false;
    askForBgr(png, png_get_color_type(png, info), png_get_bit_depth(png, info));
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3) return false;
    picture->create(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = picture->ptr<png_byte>(static_cast<int>(y));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

cv::Mat decodePng(std::string_view bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, keepQuiet);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    Input input{bytes};
    png_set_read_fn(png, &input, readBytes);
    // A text or profile chunk may claim any length; none needs more than this.
    png_set_chunk_malloc_max(png, MAX_IMAGE_CHUNK_BYTES);
    cv::Mat picture;
    std::vector<png_bytep> rows;
    const bool read = info != nullptr && readInto(png, info, &rows, &picture);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return read ? picture : cv::Mat();
}

}  // namespace torineo
