/*
 * Checks conversion between bytes and UTF-8 for Shift_JIS, CP932, strict UTF-8 and encodings
 * chosen by name or detection. The code page tests compare against reference tables in fixture
 * files, which the helpers turn from hex into bytes and text, so both accepted and rejected input
 * is covered. Decoders and the CP932 encoder take a whole text or return nothing;
 * decodeWithEncoding throws Failure instead. detectEncoding returns a name to hand to
 * decodeWithEncoding.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "core/failure.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

std::string encodingFixture(const std::string& name) {
    return test::readFileBytes(std::string(TORINEO_FIXTURES) + "/encodings/" + name);
}

// Builds the expected text independently of the codec under test. U+3042 takes the three-byte
// branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82. Surrogates are not rejected here, so
// callers must leave them out.
std::string utf8(char32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Takes two digits per byte, so "889F" gives 88 9F; the digits must come in pairs without
// separators.
std::string bytesFromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// The fixture's lines as key -> words after it, comment lines skipped.
std::map<std::string, std::vector<std::string>> readTable(const std::string& name) {
    std::map<std::string, std::vector<std::string>> table;
    std::istringstream lines(encodingFixture(name));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        // Creates the entry even when no words follow the key, so such a key still counts as
        // present. A repeated key would add its words to the same entry.
        auto& values = table[key];
        for (std::string word; words >> word;) values.push_back(word);
    }
    return table;
}

// Bytes (hex) -> expected UTF-8 text.
std::map<std::string, std::string> readDecodeTable(const std::string& name) {
    std::map<std::string, std::string> expected;
    for (const auto& [bytes, codes] : readTable(name)) {
        std::string text;
        // One byte sequence may stand for several code points; their UTF-8 forms are joined in
        // order.
        for (const auto& code : codes) text += utf8(static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        expected[bytes] = text;
    }
    return expected;
}

// Writes upper-case digits, two per byte. The result is used as a lookup key into the decode
// table, so the fixture's keys must have the same form.
std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The unsigned type matters: a negative char shifted right would index before the digit table.
    for (unsigned char byte : bytes) hex += {digits[byte >> 4], digits[byte & 0xF]};
    return hex;
}

// Every single byte and every two-byte sequence starting 0x80-0xFF.
std::vector<std::string> allShortSequences() {
    // 256 single bytes plus 128 * 256 pairs make 33024 sequences. Pairs with a first byte below
    // 0x80 are left out.
    std::vector<std::string> sequences;
    for (int first = 0; first < 0x100; ++first) sequences.emplace_back(1, static_cast<char>(first));
    for (int first = 0x80; first < 0x100; ++first) {
        for (int second = 0; second < 0x100; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    return sequences;
}

using Decoder = std::optional<std::string> (*)(std::string_view);

// One row per decoder under test; fixture names the reference table that decode must agree with.
struct CodePage {
    const char* name;
    const char* fixture;
    Decoder decode;
};

class CodePageDecoding : public testing::TestWithParam<CodePage> {};

// The table is taken as complete: a sequence missing from it must be refused, so accepting too
// much fails just as decoding wrongly does.
TEST_P(CodePageDecoding, EveryShortSequenceMatchesTheReference) {
    const auto expected = readDecodeTable(GetParam().fixture);
    for (const auto& bytes : allShortSequences()) {
        const auto entry = expected.find(hexOf(bytes));
        const auto decoded = GetParam().decode(bytes);
        if (entry == expected.end()) {
            // The message dereferences decoded, which is sound because it is built only when the
            // expectation fails, that is, when decoded holds a value.
            EXPECT_FALSE(decoded) << hexOf(bytes) << " decoded to " << hexOf(*decoded);
        } else {
            EXPECT_EQ(decoded, entry->second) << hexOf(bytes);
        }
    }
}

// Decoding sequences one at a time cannot show an error in finding where the next character
// starts; joining them all does.
TEST_P(CodePageDecoding, AllValidSequencesInOneTextDecodeTogether) {
    std::string bytes;
    std::string text;
    for (const auto& [hex, expected] : readDecodeTable(GetParam().fixture)) {
        bytes += bytesFromHex(hex);
        text += expected;
    }
    EXPECT_EQ(GetParam().decode(bytes), text);
    // A lead byte cut off at the very end spoils the whole text.
    EXPECT_FALSE(GetParam().decode(bytes + "\x88"));
}

// The lambda uses the name field as the test suffix, so results read ShiftJis and Cp932 instead of
// 0 and 1.
INSTANTIATE_TEST_SUITE_P(ReferenceTables, CodePageDecoding,
                         testing::Values(CodePage{"ShiftJis", "shift_jis_decode.txt", decodeShiftJis},
                                         CodePage{"Cp932", "cp932_decode.txt", decodeCp932}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextCodec, ShiftJisKeepsBackslashAndTildeAndRejectsTheExtensions) {
    // Bytes 5C and 7E stay backslash and tilde, not yen sign and overline. The two-byte 81 5F is
    // the separate full-width backslash, U+FF3C.
    EXPECT_EQ(decodeShiftJis("C:\\~a\x81\x5F"), "C:\\~a\uFF3C");
    EXPECT_FALSE(decodeShiftJis("\x87\x40"));  // circled digit one, NEC row 13
    // The same bytes that Shift_JIS refuses are valid here, which is the difference between the
    // two decoders.
    EXPECT_EQ(decodeCp932("\x87\x40\x87\x8A"), "\u2460\u3231");
}

TEST(TextCodec, Cp932EncodingMatchesTheReferenceForEveryCodePoint) {
    std::map<char32_t, std::string> expected;
    for (const auto& [code, bytes] : readTable("cp932_encode.txt")) {
        // Only the first word after the code point is used; at() throws if a table line has none.
        expected[static_cast<char32_t>(std::stoul(code, nullptr, 16))] = bytesFromHex(bytes.at(0));
    }
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates have no valid UTF-8 form, so utf8() would produce malformed input rather than
        // a character to encode. The loop still tries 1,112,064 code points.
        if (code >= 0xD800 && code < 0xE000) continue;
        const auto entry = expected.find(code);
        const auto encoded = encodeCp932(utf8(code));
        if (entry == expected.end()) {
            EXPECT_FALSE(encoded) << std::hex << "U+" << static_cast<unsigned>(code) << " gave " << hexOf(*encoded);
        } else {
            EXPECT_EQ(encoded, entry->second) << std::hex << "U+" << static_cast<unsigned>(code);
        }
    }
}

TEST(TextCodec, Cp932EncodesWholeTextsOrNothing) {
    // Mixes a one-byte katakana (B1), a two-byte extension character (87 8A) and ASCII, so the
    // encoder must switch widths within one text.
    EXPECT_EQ(encodeCp932("ｱ㈱ \\~"), "\xB1\x87\x8A\x20\x5C\x7E");
    // An empty text succeeds with an empty result, which is distinct from the empty optional that
    // means failure.
    EXPECT_EQ(encodeCp932(""), "");
    EXPECT_FALSE(encodeCp932("a\u20ACb"));       // euro sign
    EXPECT_FALSE(encodeCp932("a\xED\xA0\x80"));  // not UTF-8: a surrogate
    EXPECT_FALSE(encodeCp932("a\xE3\x81"));      // not UTF-8: cut short
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(TextCodec, Utf8IsStrict) {
    // Valid and invalid cases meet at the edges: ED 9F BF is U+D7FF, just below the surrogates,
    // and F4 8F BF BF is U+10FFFF. The overlong forms spell small values in too many bytes; C0 AF
    // would be a slash. One literal is split before "a" because a hex escape would otherwise take
    // that letter as another digit.
    const Utf8Case cases[] = {
        {"empty", "", true},
        {"byte-order mark kept", "\xEF\xBB\xBF\xE5\x87\xBA\xE5\x93\x81", true},
        {"one to four bytes", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", true},
        {"last before surrogates", "\xED\x9F\xBF", true},
        {"noncharacter U+FFFF", "\xEF\xBF\xBF", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"high surrogate", "\xED\xA0\x80", false},
        {"low surrogate", "\xED\xBF\xBF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"cut short at the end", "a\xE3\x81", false},
        {"cut short by ASCII",
         "\xE3\x81"
         "a",
         false},
        {"FF byte", "\xFF", false},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeUtf8(c.bytes);
        if (c.valid) {
            // Valid input comes back byte for byte, byte-order mark included.
            EXPECT_EQ(decoded, c.bytes) << c.name;
        } else {
            EXPECT_FALSE(decoded) << c.name;
        }
    }
}

TEST(TextCodec, Utf8IsStrictAtEveryPlaceInLongAsciiRuns) {
    // ASCII is passed eight bytes at a time; a sequence anywhere among the
    // words, or cut short at the end, is still looked at.
    for (std::size_t before = 0; before <= 17; ++before) {
        // Lengths 0 to 17 place the sequence at each offset within an eight-byte word, and after
        // one and two whole words. The nine letters in after let a full word follow it as well.
        const std::string ascii(before, 'a');
        for (const std::string after : {"", "bcdefghij"}) {
            EXPECT_TRUE(decodeUtf8(ascii + "\xE3\x81\x82" + after)) << before;
            EXPECT_FALSE(decodeUtf8(ascii + "\x80" + after)) << before;
            EXPECT_FALSE(decodeUtf8(ascii + "\xED\xA0\x80" + after)) << before;
            // No text is appended here, since the point is a sequence cut off by the end of the
            // input.
            EXPECT_FALSE(decodeUtf8(ascii + "\xE3\x81")) << before;
        }
    }
}

TEST(TextCodec, DetectorReadsTextNoFixedDecoderAccepts) {
    // The sample must be refused by all three fixed decoders; otherwise it would not show that
    // detection is needed.
    const auto bytes = encodingFixture("sample_euc_jp.txt");
    EXPECT_FALSE(decodeShiftJis(bytes));
    EXPECT_FALSE(decodeCp932(bytes));
    EXPECT_FALSE(decodeUtf8(bytes));

    const auto name = detectEncoding(bytes);
    // An assertion rather than an expectation, because name is dereferenced next.
    ASSERT_EQ(name, "EUC-JP");
    EXPECT_EQ(decodeWithEncoding(bytes, *name), encodingFixture("sample.txt"));
}

TEST(TextCodec, DetectorNamesNothingForNoBytes) { EXPECT_EQ(detectEncoding(""), std::nullopt); }

TEST(TextCodec, DetectorNameForRandomBytesIsUsableOrFailsCleanly) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    const auto name = detectEncoding(bytes);
    // Naming no encoding is an acceptable answer for random bytes; only a returned name is checked
    // further.
    if (!name) return;
    EXPECT_FALSE(name->empty());
    try {
        const auto text = decodeWithEncoding(bytes, *name);
        // If decoding succeeds, the result must be strict UTF-8, whichever encoding was named.
        EXPECT_TRUE(decodeUtf8(text)) << *name;
    } catch (const Failure&) {
        // Bytes the named encoding cannot read are reported as a failure.
    }
}

TEST(TextCodec, DecodingWithANamedEncoding) {
    // FF FE marks little-endian order, so 42 30 is read as U+3042. The mark itself does not appear
    // in the result.
    EXPECT_EQ(decodeWithEncoding("\xFF\xFE\x42\x30", "UTF-16"), "\u3042");
    EXPECT_EQ(decodeWithEncoding("", "EUC-JP"), "");
}

TEST(TextCodec, DecodingWithANamedEncodingFails) {
    // Covers both sources of failure, a name that is not usable and bytes that do not fit the
    // encoding. In the EUC-JP case A4 A2 is a complete character and the last A4 begins another,
    // so a good start does not yield a partial text.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "NO-SUCH-ENCODING"},    {"abc", ""},  // not the locale's encoding
        {"\xA4\xA2\xA4", "EUC-JP"},                   // cut short
        {"\x81\x20", "SHIFT_JIS"},                    // invalid second byte
        {"a\xF4\x90\x80\x80", "UTF-8"},               // past U+10FFFF
    };
    for (const auto& [bytes, name] : cases) {
        EXPECT_THROW(decodeWithEncoding(bytes, name), Failure) << "'" << name << "'";
    }
}

}  // namespace
}  // namespace torineo
