/*
 * Plain edits on UTF-8 text, each returning a new string; replaceAll is the step that both tidy
 * functions build on.
 */
#include "auction/page_text.h"

#include "core/trim.h"

namespace torineo {

namespace {

constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";

}  // namespace

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // find would match an empty text at start without ever moving on, so the loop below would not
    // end.
    if (from.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
    }
    result.append(text, start);
    return result;
}

std::string tidyDescription(std::string_view text) {
    std::string collapsed;
    bool inRun = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool ideographic = text.substr(pos).starts_with(IDEOGRAPHIC_SPACE);
        if (text[pos] == ' ' || ideographic) {
            if (!inRun) collapsed += ' ';
            inRun = true;
            // An ideographic space takes several bytes in UTF-8, so the whole sequence is skipped
            // at once. A blank followed by an ideographic space adds one blank in total.
            pos += ideographic ? IDEOGRAPHIC_SPACE.size() : 1;
            continue;
        }
        inRun = false;
        collapsed += text[pos++];
    }
    // Trimming comes last since a removed "<br>" or line break can leave a blank at an end: "<br>
    // a" gives " a", then "a".
    return trimBlanks(replaceAll(withoutLineBreaks(collapsed), "<br>", ""));
}

std::string tidySellerName(std::string_view text) {
    return replaceAll(replaceAll(replaceAll(text, "さん", ""), IDEOGRAPHIC_SPACE, ""), " ", "");
}

std::string withoutLineBreaks(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != '\r' && c != '\n') result += c;
    }
    return result;
}

}  // namespace torineo
