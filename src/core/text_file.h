#pragma once
// Reading and writing the program's text files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torineo {

struct [[nodiscard]] ReadFileResult {
    bool failed = false;
    bool exists = false;
    std::optional<std::string> text;
};

// Reads a whole text file, decoding it as cp932 or UTF-8 (the first that
// decodes every byte), else as the detector says; cp932 takes in Shift_JIS.
// A missing file is no failure; an unreadable one, or a folder in its place,
// is logged with code 91.
ReadFileResult openReadFile(const std::string& openFileName);

// The bytes of a whole file. Throws when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

// The encoded bytes of a settings or table file: cp932 when every character
// has a cp932 form, otherwise UTF-8 with a byte-order mark so that nothing is
// lost and the text reader still reads it back.
std::string encodeSystemText(const std::string& text);

// Lines, each ended by CR LF, in the system text encoding above.
std::string systemTextBytes(const std::vector<std::string>& lines);

// Writes lines as systemTextBytes gives them, replacing the file safely (see writeFileSafely). Throws on failure.
void writeSystemTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Drops a leading U+FEFF (as Notepad saves UTF-8) from decoded text.
std::string withoutByteOrderMark(std::string text);

// Splits text into lines at LF, dropping a CR before it.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace torineo
