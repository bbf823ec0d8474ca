#include "windows/viewer_text.h"

#include <algorithm>

namespace torineo {

namespace {
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
}  // namespace

ViewerText::ViewerText(std::string text) : text_(std::move(text)) {
    std::size_t start = text_.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
    std::size_t lastText = 0;  // lines up to the last one holding text
    // The next CR and LF, each looked for again only once passed: one quick
    // search for each instead of a look at every byte.
    std::size_t cr = text_.find('\r', start);
    std::size_t lf = text_.find('\n', start);
    while (start < text_.size()) {
        starts_.push_back(start);
        if (cr < start) cr = text_.find('\r', start);
        if (lf < start) lf = text_.find('\n', start);
        const std::size_t end = std::min(cr, lf);
        if (end != start) lastText = starts_.size();
        if (end == std::string::npos) {
            start = text_.size();
            break;
        }
        start = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    const std::size_t textEnd = lastText < starts_.size() ? starts_[lastText] : start;
    starts_.resize(lastText);
    starts_.push_back(textEnd);
}

std::string_view ViewerText::line(std::size_t index) const {
    std::string_view span(text_.data() + starts_[index], starts_[index + 1] - starts_[index]);
    // A span ending in CR LF ended there: a lone CR would have ended it before the LF.
    if (span.ends_with("\r\n")) return span.substr(0, span.size() - 2);
    if (span.ends_with('\r') || span.ends_with('\n')) return span.substr(0, span.size() - 1);
    return span;
}

}  // namespace torineo
