// JPEG through libjpeg-turbo. libjpeg reports errors by calling back, and the
// callback must not return: it jumps back with longjmp into readPicture,
// whose frames between hold no object with a destructor. The picture is
// written through a pointer into the caller's matrix, never into a local.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "picture/module/image_decode.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace torineo {

namespace {

constexpr int EXIF_MARKER = JPEG_APP0 + 1;
constexpr unsigned MAX_MARKER_BYTES = 0xFFFF;

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

void keepQuiet(j_common_ptr, int) {}
void noOp(j_decompress_ptr) {}

// All bytes are in memory: the end of them suspends the decoder, which then
// gives no further rows, as OpenCV's own memory source does.
boolean endOfBytes(j_decompress_ptr) { return FALSE; }

void skipBytes(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    const auto skipped = std::min(static_cast<std::size_t>(std::max(count, 0L)), source.bytes_in_buffer);
    source.next_input_byte += skipped;
    source.bytes_in_buffer -= skipped;
}

int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != EXIF_MARKER) continue;
        const std::string_view block(reinterpret_cast<const char*>(marker->data), marker->data_length);
        if (block.starts_with(std::string_view("Exif\0\0", 6))) return exifOrientation(block);
    }
    return 1;
}

// One CMYK pixel as Adobe writes it (inverted) to BGR.
void cmykToBgr(const JSAMPLE* cmyk, unsigned char* bgr) {
    const int k = cmyk[3];
    for (int i = 0; i < 3; ++i) bgr[2 - i] = static_cast<unsigned char>(k - (((255 - cmyk[i]) * k) >> 8));
}

// Decodes into *picture; false on an error the decoder raised or a size past
// the cap. Rows after the end of truncated data repeat the last row read.
bool readPicture(jpeg_decompress_struct* info, std::string_view bytes, cv::Mat* picture, int* orientation) {
    jpeg_source_mgr* source = info->src;
    source->next_input_byte = reinterpret_cast<const JOCTET*>(bytes.data());
    source->bytes_in_buffer = bytes.size();
    jpeg_save_markers(info, EXIF_MARKER, MAX_MARKER_BYTES);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    if (!withinPixelCap(info->image_width, info->image_height)) return false;
    *orientation = orientationOf(*info);
    const bool cmyk = info->num_components == 4;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(info);
    const auto width = static_cast<int>(info->output_width);
    const auto height = static_cast<int>(info->output_height);
    picture->create(height, width, CV_8UC3);
    JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width) * 4, 1);
    for (int y = 0; y < height; ++y) {
        jpeg_read_scanlines(info, row, 1);
        unsigned char* out = picture->ptr<unsigned char>(y);
        if (cmyk) {
            for (int x = 0; x < width; ++x) cmykToBgr(row[0] + x * 4, out + x * 3);
        } else {
            std::copy(row[0], row[0] + width * 3, out);
        }
    }
    // Not finished: a truncated picture would fail there although every row
    // is in place; destroying the decoder is all the clean-up it needs.
    return true;
}

bool decodeInto(std::string_view bytes, cv::Mat* picture, int* orientation) {
    jpeg_decompress_struct info{};
    ErrorJump error{};
    jpeg_source_mgr source{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.emit_message = keepQuiet;
    source.init_source = noOp;
    source.fill_input_buffer = endOfBytes;
    source.skip_input_data = skipBytes;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = noOp;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.src = &source;
    const bool read = readPicture(&info, bytes, picture, orientation);
    jpeg_destroy_decompress(&info);
    return read;
}

}  // namespace

cv::Mat decodeJpeg(std::string_view bytes) {
    cv::Mat picture;
    int orientation = 1;
    if (!decodeInto(bytes, &picture, &orientation)) return {};
    return upright(std::move(picture), orientation);
}

}  // namespace torineo
