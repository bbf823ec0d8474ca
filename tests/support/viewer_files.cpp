/*
 * Builds header and cell text for the viewers and writes it to disk, with fileText behind both
 * kinds of text and writeFileBytes behind both writers.
 */
#include "support/viewer_files.h"

#include "core/text_file.h"
#include "listing/listing_headers.h"
#include "support/work_dir.h"

namespace torineo::test {

namespace {

std::string fileText(const std::string& line1, const std::string& line2, const std::string& line3, std::size_t columns,
                     std::size_t dataRows) {
    std::string text = line1 + "\r\n" + line2 + "\r\n" + line3 + "\r\n";
    for (std::size_t r = 1; r <= dataRows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Each cell names its own place, rows counted from 1 and columns from 0: row 2 starts
            // with r2c0, a tab and r2c1. A misplaced cell thus shows where it came from.
            text += (c == 0 ? "" : "\t") + ("r" + std::to_string(r) + "c" + std::to_string(c));
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::string uploadFileText(std::size_t dataRows) {
    return fileText(AMAZON_TITLE11, AMAZON_TITLE12, AMAZON_TITLE13, NEW_LISTING_COLUMNS, dataRows);
}

std::string priceFileText(std::size_t dataRows) {
    return fileText(AMAZON_TITLE21, AMAZON_TITLE22, AMAZON_TITLE23, PRICE_RULE_COLUMNS, dataRows);
}

void writeSystemText(const std::filesystem::path& path, const std::string& text) {
    writeBytesInFolder(path, encodeSystemText(text));
}

void writeBytesInFolder(const std::filesystem::path& path, const std::string& bytes) {
    // An existing folder is no error, so several files can go into one.
    std::filesystem::create_directories(path.parent_path());
    writeFileBytes(path, bytes);
}

}  // namespace torineo::test
