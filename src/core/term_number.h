#pragma once

#include <cstddef>
#include <string>

namespace torineo {

// A search term's number as progress messages show it: its position counted
// from 1, in at least three digits ("001").
std::string termNumber(std::size_t position);

}  // namespace torineo
