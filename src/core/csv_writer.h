#pragma once
// Comma-separated rows with minimal quoting: a field is quoted only when it
// holds a comma, a double quote or a line break; rows end with CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torineo {

std::string csvField(std::string_view field);
// An absent value is written as an empty field.
std::string csvRow(const std::vector<std::optional<std::string>>& fields);

}  // namespace torineo
