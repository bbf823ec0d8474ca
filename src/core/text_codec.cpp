#include "core/text_codec.h"

#include <iconv.h>
#include <uchardet/uchardet.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/failure.h"

namespace torineo {

namespace {

// The code point that starts at bytes[pos] under strict UTF-8 rules, moving
// pos past it; nothing for an overlong form, a surrogate, a code point past
// U+10FFFF or a cut-short sequence.
std::optional<char32_t> nextCodePoint(std::string_view bytes, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    std::size_t length = 1;
    char32_t smallest = 0;
    char32_t code = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, smallest = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, smallest = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, smallest = 0x10000, code = lead & 0x07;
    } else if (lead >= 0x80) {
        return std::nullopt;
    }
    if (bytes.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
    pos += length;
    return code;
}

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {  // only code points below U+10000 are made here
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Whole-buffer glibc conversion to UTF-8. Nothing when a byte sequence is
// invalid or cut short; throws when iconv does not know the encoding.
std::optional<std::string> iconvToUtf8(std::string_view bytes, const std::string& encodingName) {
    const iconv_t opened = iconv_open("UTF-8", encodingName.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) raiseFailure("unknown encoding: " + encodingName);
    const std::unique_ptr<void, int (*)(iconv_t)> converter(opened, iconv_close);

    std::string text;
    char chunk[4096];
    auto* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    // The last call, without input, lets a stateful encoding finish.
    for (bool finishing = false;;) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result =
            finishing ? iconv(opened, nullptr, nullptr, &out, &outLeft) : iconv(opened, &in, &inLeft, &out, &outLeft);
        text.append(chunk, out);
        if (result == static_cast<std::size_t>(-1)) {
            if (errno != E2BIG) return std::nullopt;
        } else if (finishing) {
            return text;
        } else {
            finishing = true;
        }
    }
}

bool isCp932LeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Single bytes that Windows maps but glibc's CP932 refuses.
std::optional<char32_t> cp932ByteGlibcRefuses(unsigned char byte) {
    if (byte == 0x80) return 0x0080;
    if (byte == 0xA0) return 0xF8F0;
    if (byte >= 0xFD) return 0xF8F1 + (byte - 0xFD);
    return std::nullopt;
}

// The cp932 bytes the reference encoder writes for each character. It is the
// decoder turned round: where several forms decode to one character (JIS row 2
// and NEC row 13, NEC-selected and IBM extensions) the reference writes the
// lowest. It also writes six characters of the JIS standard mapping that cp932
// decodes to look-alike characters.
const std::unordered_map<char32_t, std::string>& cp932Forms() {
    static const auto forms = [] {
        std::unordered_map<char32_t, std::string> found{
            {0x00A2, "\x81\x91"}, {0x00A3, "\x81\x92"}, {0x00AC, "\x81\xCA"},
            {0x2016, "\x81\x61"}, {0x2212, "\x81\x7C"}, {0x301C, "\x81\x60"},
        };
        const auto add = [&found](const std::string& bytes) {
            const auto text = decodeCp932(bytes);
            if (!text) return;
            std::size_t pos = 0;
            const auto code = nextCodePoint(*text, pos);
            if (code && pos == text->size()) found.try_emplace(*code, bytes);
        };
        for (int first = 0; first < 0x100; ++first) add(std::string(1, static_cast<char>(first)));
        for (int first = 0x81; first < 0x100; ++first) {
            if (!isCp932LeadByte(static_cast<unsigned char>(first))) continue;
            for (int second = 0; second < 0x100; ++second) {
                add({static_cast<char>(first), static_cast<char>(second)});
            }
        }
        return found;
    }();
    return forms;
}

}  // namespace

bool isStrictUtf8(std::string_view bytes) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Most of a file is ASCII: eight such bytes are passed at once.
        std::uint64_t eight = HIGH_BITS;
        if (bytes.size() - pos >= sizeof eight) std::memcpy(&eight, bytes.data() + pos, sizeof eight);
        if ((eight & HIGH_BITS) == 0) {
            pos += sizeof eight;
        } else if (!nextCodePoint(bytes, pos)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> decodeShiftJis(std::string_view bytes) {
    auto text = iconvToUtf8(bytes, "SHIFT_JIS");
    if (!text) return std::nullopt;
    // glibc reads 0x5C and 0x7E as JIS X 0201 Roman yen sign and overline. No
    // other Shift_JIS sequence decodes to those two, so they are put back.
    std::string plain;
    plain.reserve(text->size());
    for (std::size_t pos = 0; pos < text->size();) {
        if (text->compare(pos, 2, "\u00A5") == 0) {
            plain += '\\', pos += 2;
        } else if (text->compare(pos, 3, "\u203E") == 0) {
            plain += '~', pos += 3;
        } else {
            plain += (*text)[pos++];
        }
    }
    return plain;
}

std::optional<std::string> decodeCp932(std::string_view bytes) {
    // The bytes glibc refuses are decoded here, the runs between them by
    // iconv. A lead byte always takes the next byte with it, so stepping over
    // lead bytes finds where each character starts.
    std::string text;
    std::size_t runStart = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        const auto refused = cp932ByteGlibcRefuses(byte);
        if (!refused) {
            pos += isCp932LeadByte(byte) ? 2 : 1;
            continue;
        }
        const auto run = iconvToUtf8(bytes.substr(runStart, pos - runStart), "CP932");
        if (!run) return std::nullopt;
        text += *run;
        appendUtf8(text, *refused);
        runStart = ++pos;
    }
    const auto run = iconvToUtf8(bytes.substr(runStart), "CP932");
    if (!run) return std::nullopt;
    return text + *run;
}

std::optional<std::string> decodeUtf8(std::string_view bytes) {
    if (!isStrictUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

std::optional<std::string> encodeCp932(std::string_view text) {
    const auto& forms = cp932Forms();
    std::string bytes;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto code = nextCodePoint(text, pos);
        if (!code) return std::nullopt;
        const auto form = forms.find(*code);
        if (form == forms.end()) return std::nullopt;
        bytes += form->second;
    }
    return bytes;
}

std::optional<std::string> detectEncoding(std::string_view bytes) {
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector) raiseFailure("cannot start the encoding detector");
    // uchardet 0.0.7 cannot be asked whether it is sure; once it is, it
    // ignores further data by itself, so every line is handed over.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t newline = bytes.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? bytes.size() : newline + 1;
        if (uchardet_handle_data(detector.get(), bytes.data() + start, end - start) != 0) {
            raiseFailure("the encoding detector failed");
        }
        start = end;
    }
    uchardet_data_end(detector.get());
    std::string name = uchardet_get_charset(detector.get());
    if (name.empty()) return std::nullopt;
    return name;
}

std::string decodeWithEncoding(std::string_view bytes, const std::string& encodingName) {
    // iconv would take an empty name as the locale's own encoding.
    if (encodingName.empty()) raiseFailure("unknown encoding: (no name)");
    const auto text = iconvToUtf8(bytes, encodingName);
    // glibc's UTF-8 decoder lets code points past U+10FFFF through.
    if (!text || !isStrictUtf8(*text)) raiseFailure("the bytes do not decode as " + encodingName);
    return *text;
}

}  // namespace torineo
