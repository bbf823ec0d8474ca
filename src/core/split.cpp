#include "core/split.h"

namespace torineo {
namespace {

// The mark that closes a piece opening with a quote, apostrophe or bracket;
// '\0' when the piece does not open with one.
char closingMark(std::string_view piece) {
    if (piece.empty()) return '\0';
    switch (piece.front()) {
        case '"':
            return '"';
        case '\'':
            return '\'';
        case '[':
            return ']';
        default:
            return '\0';
    }
}

// Drops the opening mark and the last character; an unclosed run may end in
// a multi-byte character, which goes whole.
std::string_view withoutEnds(std::string_view run) {
    if (run.size() <= 1) return {};
    std::size_t last = run.size() - 1;
    while (last > 1 && (static_cast<unsigned char>(run[last]) & 0xC0) == 0x80 && run.size() - last < 4) --last;
    if (static_cast<unsigned char>(run[last]) < 0xC0) last = run.size() - 1;
    return run.substr(1, last - 1);
}

}  // namespace

std::vector<std::string_view> SplitViews(std::string_view strings, char sep) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t at = strings.find(sep, start);
        pieces.push_back(strings.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }

    std::vector<std::string_view> fields;
    for (std::size_t first = 0; first < pieces.size();) {
        const char close = closingMark(pieces[first]);
        if (close == '\0') {
            fields.push_back(pieces[first++]);
            continue;
        }
        // The opening piece itself may close the run; an unclosed run takes the rest.
        std::size_t last = first;
        while (last + 1 < pieces.size() && !pieces[last].ends_with(close)) ++last;
        // Pieces are views into the line, so the joined run is the line's own span.
        const char* begin = pieces[first].data();
        const char* end = pieces[last].data() + pieces[last].size();
        fields.push_back(withoutEnds(std::string_view(begin, static_cast<std::size_t>(end - begin))));
        first = last + 1;
    }
    return fields;
}

std::vector<std::string> Split(std::string_view strings, char sep) {
    const std::vector<std::string_view> fields = SplitViews(strings, sep);
    return {fields.begin(), fields.end()};
}

}  // namespace torineo
