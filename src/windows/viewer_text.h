#pragma once
// A viewed file's text, kept once as read, with where each of its lines starts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {

class ViewerText {
public:
    // Takes the decoded text; a leading byte-order mark (the result files
    // are written with one, and the reader keeps it) is no part of the first
    // line. Every kind of line break ends a line, and the empty lines after
    // the last text (a file ends with a line break) are none.
    explicit ViewerText(std::string text);

    std::size_t size() const { return starts_.size() - 1; }
    // Line `index` (from 0) without its line break.
    std::string_view line(std::size_t index) const;

private:
    std::string text_;
    // Where each line starts, then where the last one ends with its break.
    std::vector<std::size_t> starts_;
};

}  // namespace torineo
