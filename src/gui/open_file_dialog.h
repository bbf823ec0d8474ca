#pragma once
// The dialog in which the user picks a file to open. Its filters are named
// "Name (pattern)" as usual, but the pattern itself filters the list even when
// it holds Japanese ("Amazon新規_*.txt"), which the toolkit's own parsing of
// such names does not allow for.

#include <QString>
#include <optional>
#include <vector>

#include "core/ui.h"

namespace torineo {

// The first file picked, or nothing when the user picked none.
std::optional<QString> pickFileToOpen(const QString& title, const QString& folder,
                                      const std::vector<FileTypeFilter>& filters);

}  // namespace torineo
