#pragma once
// Settings and table files hold one value per line.

#include <string>
#include <string_view>

namespace torineo {

// The value as one line of a settings file. Each line break (CR LF, CR or LF)
// and each tab becomes one blank: a break would split the value into two
// values on the next read and a tab would split a field of the tab-separated
// files the value goes into (the new-listing file's comment), while a blank
// keeps the words apart and the value whole.
std::string oneLine(std::string_view value);

// True when the value, written as one line, reads back as a value: not
// blank, no comment ("#" first) and no tag line once trimmed.
bool readsBackAsValue(std::string_view value);

// A line that opens a section: it begins with "<" or ends with ">".
bool isTagLine(std::string_view trimmedLine);

}  // namespace torineo
