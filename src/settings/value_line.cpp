/*
 * Turns a value into a single line and tells value lines from tags and comments.
 */
#include "settings/value_line.h"

#include "core/trim.h"

namespace torineo {

std::string oneLine(std::string_view value) {
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n' || value[i] == '\t') {
            // Skips the LF of a CR LF pair so that it counts as one break: "a\r\nb" gives one
            // blank, "a\n\nb" gives two.
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += value[i];
        }
    }
    return line;
}

bool isTagLine(std::string_view trimmedLine) { return trimmedLine.starts_with('<') || trimmedLine.ends_with('>'); }

bool readsBackAsValue(std::string_view value) {
    const std::string line = trimBlanks(oneLine(value));
    return !line.empty() && !line.starts_with('#') && !isTagLine(line);
}

}  // namespace torineo
