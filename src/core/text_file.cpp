#include "core/text_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/safe_write.h"
#include "core/text_codec.h"

namespace torineo {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::string> decodeText(const std::string& bytes) {
    if (auto text = decodeShiftJis(bytes)) return text;
    if (auto text = decodeCp932(bytes)) return text;
    if (auto text = decodeUtf8(bytes)) return text;
    if (auto encoding = detectEncoding(bytes)) return decodeWithEncoding(bytes, *encoding);
    return std::nullopt;
}

}  // namespace

ReadFileResult openReadFile(const std::string& openFileName) {
    try {
        const std::filesystem::path path = toPath(openFileName);
        if (!std::filesystem::is_regular_file(path)) return {false, false, std::nullopt};
        waitUntilFileIsFree(path, fromPath(path.filename()));
        return {false, true, decodeText(readWholeFile(path))};
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false, std::nullopt};
    }
}

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) raiseFailure("cannot open " + fromPath(path) + " for reading");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) raiseFailure("cannot read " + fromPath(path));
    return bytes.str();
}

int checkOpenFile(const std::string& fullPathName) {
    try {
        const std::filesystem::path path = toPath(fullPathName);
        if (!std::filesystem::is_regular_file(path)) return FILE_MISSING;
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        return probe.is_open() ? FILE_OPENABLE : FILE_LOCKED;
    } catch (...) {
        return FILE_LOCKED;
    }
}

int waitUntilFileIsFree(const std::filesystem::path& path, const std::string& shown) {
    int state = checkOpenFile(fromPath(path));
    while (state == FILE_LOCKED) {
        outputPopup(7, shown);
        state = checkOpenFile(fromPath(path));
    }
    return state;
}

std::string encodeSystemText(const std::string& text) {
    if (auto cp932 = encodeCp932(text)) return *cp932;
    return std::string(BYTE_ORDER_MARK) + text;
}

void writeSystemTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    writeFileSafely(path, encodeSystemText(text));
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
