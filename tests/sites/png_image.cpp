/*
 * Builds complete PNG and JPEG files as byte strings from a function that gives each pixel, and
 * supplies generated pictures to feed it. The PNG path collects filtered rows, wraps them in an
 * uncompressed zlib stream and frames that in checksummed chunks. The JPEG path cuts the picture
 * into 8x8 blocks, transforms and quantises each colour component, and writes fixed-length Huffman
 * codes through a bit writer. The code tables written to the JPEG header and the codes put in the
 * scan come from separate functions that must agree on symbol order. Scenes are colour functions
 * over the unit square, and drawn() turns one into a pixel function for a given size.
 */
#include "sites/png_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace torineo::test {

namespace {

// The bitwise, reflected CRC-32 that PNG chunks carry. Subtracting the low bit from 0 gives a mask
// of all ones or all zeros, so the polynomial is applied only when a 1 is shifted out.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The checksum that ends a zlib stream. Both sums are reduced at each byte, so neither can
// overflow 32 bits; empty input gives 1.
std::uint32_t adler32(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Most significant byte first, as PNG and the zlib checksum need it: 600 becomes 00 00 02 58.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data. An empty chunk such as
// IEND therefore has length 0 but still a CRC over its four type letters.
std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out += type + data;
    putBigEndian(out, crc32(type + data));
    return out;
}

// A zlib stream of stored (uncompressed) deflate blocks: no compression library needed.
std::string storedZlib(const std::string& raw) {
    std::string out("\x78\x01", 2);
    // A stored block holds at most 65535 bytes because its length field has 16 bits. A 600x600 RGB
    // image has 600 * 1801 = 1080600 raw bytes and takes 17 blocks. The loop tests at its end so
    // that even empty input gets the one final block a stream must have.
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + size == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, unlike the big-endian
        // checksum after the blocks.
        out += static_cast<char>(size & 0xFF);
        out += static_cast<char>(size >> 8);
        out += static_cast<char>(~size & 0xFF);
        out += static_cast<char>((~size >> 8) & 0xFF);
        out += raw.substr(offset, size);
        offset += size;
    } while (offset < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

std::string makePng(int width, int height, const PixelFunction& pixel) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("an image needs a size");
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with its own filter byte, so a row takes 1 + 3 * width bytes.
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            for (std::uint8_t channel : pixel(x, y)) raw += static_cast<char>(channel);
        }
    }
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", storedZlib(raw)) +
           chunk("IEND", "");
}

}  // namespace torineo::test

namespace torineo::test {

namespace {

// Natural (row-major) position of each coefficient in zig-zag order.
constexpr std::array<int, 64> ZIGZAG = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example luminance table of the JPEG standard, used for all three components.
constexpr std::array<int, 64> BASE_QUANT = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Huffman codes of one length for every symbol: DC sizes 0-11 in 4 bits,
// AC symbols (end of block, sixteen zeros, run/size pairs) in 8 bits. Never
// an all-ones code, as the standard asks.
constexpr int DC_CODE_LENGTH = 4;
constexpr int AC_CODE_LENGTH = 8;
// Quantised DC values lie within -1024 to 1016, so a difference between two of them needs at most
// 11 bits; sizes 0 to 11 make 12 symbols.
constexpr int DC_SYMBOLS = 12;
constexpr int END_OF_BLOCK = 0x00;
constexpr int SIXTEEN_ZEROS = 0xF0;
// Sizes up to 10 bits hold magnitudes up to 1023, the limit encodeBlock clamps AC values to.
// Raising one without the other would produce sizes without a code.
constexpr int MAX_AC_SIZE = 10;

// The order here fixes the codes: a decoder numbers codes of one length in table order, so the
// symbol at index i gets code i. acCode computes that index and must change together with this
// list.
std::vector<std::uint8_t> acSymbols() {
    std::vector<std::uint8_t> symbols = {END_OF_BLOCK, SIXTEEN_ZEROS};
    for (int run = 0; run < 16; ++run) {
        for (int size = 1; size <= MAX_AC_SIZE; ++size) symbols.push_back(static_cast<std::uint8_t>(run << 4 | size));
    }
    return symbols;
}

// The index of a symbol in acSymbols. Run 3 with size 2 is symbol 0x32 and gives 2 + 3 * 10 + 2 -
// 1 = 33. The highest, run 15 with size 10, gives 161, well short of the all-ones 255.
int acCode(int symbol) {
    if (symbol == END_OF_BLOCK) return 0;
    if (symbol == SIXTEEN_ZEROS) return 1;
    return 2 + (symbol >> 4) * MAX_AC_SIZE + (symbol & 0x0F) - 1;
}

// Bits needed for the magnitude, sign ignored: 5 and -5 both give 3, and 0 gives 0.
int bitSize(int value) {
    int size = 0;
    for (int magnitude = std::abs(value); magnitude != 0; magnitude >>= 1) ++size;
    return size;
}

// Collects bits, highest first, and appends each full byte to the caller's string, which must
// outlive the writer. Up to seven bits wait in the buffer, so flush() has to run before anything
// else is appended to that string.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void put(int bits, int length) {
        for (int i = length - 1; i >= 0; --i) {
            buffer_ = buffer_ << 1 | ((bits >> i) & 1);
            if (++count_ == 8) {
                out_ += static_cast<char>(buffer_);
                // Within scan data a bare 0xFF would be read as the start of a marker; the zero
                // after it marks it as data.
                if (buffer_ == 0xFF) out_ += '\0';  // byte stuffing
                buffer_ = 0;
                count_ = 0;
            }
        }
    }
    // Pads the last byte with ones.
    void flush() {
        while (count_ != 0) put(1, 1);
    }

private:
    std::string& out_;
    int buffer_ = 0;
    int count_ = 0;
};

// A value of `size` bits as the standard codes it: negatives as value - 1.
void putValue(BitWriter& bits, int value, int size) {
    // With size 3, 5 is written as 101 and -5 as -6 & 7 = 010. The leading bit tells a decoder the
    // sign. Size 0 writes nothing, as the size code alone says the value is 0.
    if (size > 0) bits.put((value < 0 ? value - 1 : value) & ((1 << size) - 1), size);
}

void putMarker(std::string& out, int marker, const std::string& payload) {
    out += '\xFF';
    out += static_cast<char>(marker);
    // The length field counts its own two bytes but not the marker: the 65-byte quantisation table
    // is announced as 67.
    const std::size_t length = payload.size() + 2;
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out += payload;
}

// The high half of the first byte is the class (0 for DC, 1 for AC) and the low half is table
// number 0. Sixteen counts follow, one per code length, with only codeLength's not zero, and then
// the symbols in code order.
std::string huffmanTable(int tableClass, int codeLength, const std::vector<std::uint8_t>& symbols) {
    std::string table(1, static_cast<char>(tableClass << 4));
    for (int length = 1; length <= 16; ++length) {
        table += static_cast<char>(length == codeLength ? symbols.size() : 0);
    }
    return table + std::string(symbols.begin(), symbols.end());
}

using Block = std::array<double, 64>;

// The forward 8x8 DCT of the JPEG standard, row by row then column by column.
Block forwardDct(const Block& samples) {
    static const std::array<double, 64> basis = [] {
        std::array<double, 64> b{};
        for (int u = 0; u < 8; ++u) {
            // The smaller factor for u = 0 makes the basis orthonormal. A flat block of value s
            // then yields 8 * s in coefficient 0 and, apart from rounding, zeros elsewhere.
            const double scale = u == 0 ? std::sqrt(0.125) : 0.5;
            for (int x = 0; x < 8; ++x) b[u * 8 + x] = scale * std::cos((2 * x + 1) * u * std::numbers::pi / 16);
        }
        return b;
    }();
    Block rows{}, out{};
    for (int y = 0; y < 8; ++y) {
        for (int u = 0; u < 8; ++u) {
            for (int x = 0; x < 8; ++x) rows[y * 8 + u] += samples[y * 8 + x] * basis[u * 8 + x];
        }
    }
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            for (int y = 0; y < 8; ++y) out[v * 8 + u] += rows[y * 8 + u] * basis[v * 8 + y];
        }
    }
    return out;
}

// Y, Cb and Cr of a pixel, shifted to be centred on 0.
std::array<double, 3> ycc(const Rgb& rgb) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    return {0.299 * r + 0.587 * g + 0.114 * b - 128, -0.168736 * r - 0.331264 * g + 0.5 * b,
            0.5 * r - 0.418688 * g - 0.081312 * b};
}

void encodeBlock(BitWriter& bits, const Block& samples, const std::array<int, 64>& quant, int& predictor) {
    const Block coefficients = forwardDct(samples);
    std::array<int, 64> q{};
    for (int i = 0; i < 64; ++i) q[i] = static_cast<int>(std::lround(coefficients[i] / quant[i]));
    // The DC value is coded as the change from the same component's previous block, so predictor
    // must carry over from call to call.
    const int difference = q[0] - predictor;
    predictor = q[0];
    bits.put(bitSize(difference), DC_CODE_LENGTH);
    putValue(bits, difference, bitSize(difference));
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int value = std::clamp(q[ZIGZAG[k]], -1023, 1023);
        if (value == 0) {
            ++run;
            continue;
        }
        // An AC symbol can express at most 15 zeros. A run of 35 writes two sixteen-zeros codes
        // and leaves 3 for the run/size symbol.
        for (; run > 15; run -= 16) bits.put(acCode(SIXTEEN_ZEROS), AC_CODE_LENGTH);
        const int size = bitSize(value);
        bits.put(acCode(run << 4 | size), AC_CODE_LENGTH);
        putValue(bits, value, size);
        run = 0;
    }
    // Trailing zeros collapse into one code. When coefficient 63 is not zero the block is already
    // full and the code must be left out.
    if (run > 0) bits.put(acCode(END_OF_BLOCK), AC_CODE_LENGTH);
}

// A small generator of our own, so that scenes are the same on every system.
class SceneRandom {
public:
    explicit SceneRandom(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next() {
        // Relies on unsigned 32-bit wrap-around. The upper 24 bits become a fraction from 0 up to
        // but not including 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
    }
    std::uint8_t channel() { return static_cast<std::uint8_t>(next() * 255); }

private:
    std::uint32_t state_;
};

struct Shape {
    double centreU, centreV, radiusU, radiusV;
    Rgb colour;
};

}  // namespace

std::string makeJpeg(int width, int height, const PixelFunction& pixel, int quality) {
    // The frame header stores height and width in 16 bits each.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) throw std::invalid_argument("bad image size");
    if (quality < 1 || quality > 100) throw std::invalid_argument("quality runs from 1 to 100");
    // Quality 50 keeps the base table, and 75 gives scale 50, turning 16 into (16 * 50 + 50) / 100
    // = 8. Quality 100 gives scale 0, where the clamp to 1 prevents division by zero in
    // encodeBlock. The upper limit of 255 fits the table's one-byte entries.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<int, 64> quant{};
    std::string quantTable(1, '\0');
    for (int i = 0; i < 64; ++i) quant[i] = std::clamp((BASE_QUANT[i] * scale + 50) / 100, 1, 255);
    // The file wants the table in zig-zag order, while quant itself stays row-major to match the
    // DCT output.
    for (int k = 0; k < 64; ++k) quantTable += static_cast<char>(quant[ZIGZAG[k]]);

    std::string out("\xFF\xD8", 2);
    putMarker(out, 0xE0, std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
    putMarker(out, 0xDB, quantTable);
    // Sampling 0x11 for all three components means no subsampling, so the scan interleaves one
    // block each of Y, Cb and Cr, the order the block loop below writes.
    const std::string frame = {'\x08',
                               static_cast<char>(height >> 8),
                               static_cast<char>(height & 0xFF),
                               static_cast<char>(width >> 8),
                               static_cast<char>(width & 0xFF),
                               '\x03',
                               '\x01',
                               '\x11',
                               '\x00',
                               '\x02',
                               '\x11',
                               '\x00',
                               '\x03',
                               '\x11',
                               '\x00'};
    putMarker(out, 0xC0, frame);
    std::vector<std::uint8_t> dcSymbols;
    for (int size = 0; size < DC_SYMBOLS; ++size) dcSymbols.push_back(static_cast<std::uint8_t>(size));
    putMarker(out, 0xC4, huffmanTable(0, DC_CODE_LENGTH, dcSymbols) + huffmanTable(1, AC_CODE_LENGTH, acSymbols()));
    putMarker(out, 0xDA, std::string("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));

    BitWriter bits(out);
    std::array<int, 3> predictors{};
    for (int blockY = 0; blockY < height; blockY += 8) {
        for (int blockX = 0; blockX < width; blockX += 8) {
            std::array<Block, 3> samples{};
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Edge pixels repeat into the padding of a partial block.
                    const auto colour = ycc(pixel(std::min(blockX + x, width - 1), std::min(blockY + y, height - 1)));
                    for (int c = 0; c < 3; ++c) samples[c][y * 8 + x] = colour[c];
                }
            }
            for (int c = 0; c < 3; ++c) encodeBlock(bits, samples[c], quant, predictors[c]);
        }
    }
    bits.flush();
    return out + std::string("\xFF\xD9", 2);
}

Scene productScene(unsigned seed) {
    SceneRandom random(seed);
    const Rgb top{random.channel(), random.channel(), random.channel()};
    const Rgb bottom{random.channel(), random.channel(), random.channel()};
    std::vector<Shape> shapes;
    for (int i = 0; i < 6; ++i) {
        // Braces evaluate their elements left to right, which fixes the order of the random draws.
        // Adding, removing or moving a draw changes the pictures of existing seeds. The 0.08 keeps
        // the radii, which are divided by later, above zero.
        shapes.push_back({random.next(), random.next(), 0.08 + 0.25 * random.next(), 0.08 + 0.25 * random.next(),
                          Rgb{random.channel(), random.channel(), random.channel()}});
    }
    return [=](double u, double v) {
        std::array<double, 3> colour{};
        for (int c = 0; c < 3; ++c) colour[c] = top[c] + (bottom[c] - top[c]) * v;
        for (const Shape& shape : shapes) {
            const double du = (u - shape.centreU) / shape.radiusU, dv = (v - shape.centreV) / shape.radiusV;
            // Opaque inside, fading out over the outer fifth.
            const double cover = std::clamp((1.0 - std::sqrt(du * du + dv * dv)) * 5.0, 0.0, 1.0);
            // Shapes blend in list order, so later ones cover earlier ones. At 0.9 of the radius
            // cover is (1 - 0.9) * 5 = 0.5, halfway to the shape's colour.
            for (int c = 0; c < 3; ++c) colour[c] += (shape.colour[c] - colour[c]) * cover;
        }
        Rgb pixel{};
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::clamp(colour[c], 0.0, 255.0));
        return pixel;
    };
}

PixelFunction drawn(const Scene& scene, int width, int height) {
    // The half-pixel offset samples centres: at width 4, x = 0 reads u = 0.125. The scene is
    // captured by copy, so the result may outlive the argument.
    return [=](int x, int y) { return scene((x + 0.5) / width, (y + 0.5) / height); };
}

Scene inverted(const Scene& scene) {
    return [=](double u, double v) {
        Rgb colour = scene(u, v);
        for (std::uint8_t& channel : colour) channel = static_cast<std::uint8_t>(255 - channel);
        return colour;
    };
}

}  // namespace torineo::test
