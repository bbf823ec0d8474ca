#pragma once
// The keyword with which the marketplace is searched for an auction item.

#include <optional>
#include <string>

#include "records/tables.h"

namespace torineo {

// The title without any entry of the excluded-keyword table (every
// occurrence, entry by entry in table order, exact and case-sensitive), its
// blanks made single and its ends trimmed. Absent for an absent or empty title.
std::optional<std::string> createAmazonKeyword(const std::optional<std::string>& yahooName,
                                               const ListTable& desKeyword);

}  // namespace torineo
