#include "core/text_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "core/safe_write.h"
#include "core/text_codec.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// cp932 reads every strict Shift_JIS file, to the same text except for six
// characters, which it reads in the forms this program writes them.
std::optional<std::string> decodeText(std::string bytes) {
    if (auto text = decodeCp932(bytes)) return text;
    // UTF-8 bytes are the text already; a large file is not held twice.
    if (isStrictUtf8(bytes)) return bytes;
    if (auto encoding = detectEncoding(bytes)) return decodeWithEncoding(bytes, *encoding);
    return std::nullopt;
}

}  // namespace

ReadFileResult openReadFile(const std::string& openFileName) {
    try {
        const std::filesystem::path path = toPath(openFileName);
        if (!std::filesystem::exists(path)) return {false, false, std::nullopt};
        // A folder in its place is no missing file: an empty table read from
        // it would let the run take up auctions already listed.
        if (!std::filesystem::is_regular_file(path)) raiseFailure(fromPath(path) + " is not a file");
        waitUntilFileIsFree(path, fromPath(path.filename()), FileAccess::Read);
        return {false, true, decodeText(readWholeFile(path))};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false, std::nullopt};
    }
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) raiseFailure("cannot open " + fromPath(path) + " for reading");
    // Read in one piece where the size is known, without a stream's copies.
    std::string bytes;
    std::error_code sizeUnknown;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeUnknown);
    if (!sizeUnknown) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) raiseFailure("cannot read " + fromPath(path));
        if (!in) return bytes;  // the end came first
    }
    // What the file holds beyond that (it grew, or its size was unknown).
    std::ostringstream rest;
    rest << in.rdbuf();
    if (in.bad()) raiseFailure("cannot read " + fromPath(path));
    bytes += rest.str();
    return bytes;
}

std::string encodeSystemText(const std::string& text) {
    // cp932 writes some characters in the form of a look-alike (〜 as ～);
    // such text goes in UTF-8, so that every text reads back as it was.
    if (auto cp932 = encodeCp932(text); cp932 && decodeText(*cp932) == text) return *cp932;
    return std::string(BYTE_ORDER_MARK) + text;
}

std::string systemTextBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return encodeSystemText(text);
}

void writeSystemTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    writeFileSafely(path, systemTextBytes(lines));
}

std::string withoutByteOrderMark(std::string text) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.erase(0, BYTE_ORDER_MARK.size());
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end < text.size() || !line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace torineo
