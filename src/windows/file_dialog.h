#pragma once
// The open-file dialog through which viewers and the listing-report intake
// let the user pick a file.

#include <optional>
#include <string>

namespace torineo {

// Shows "<titleName>ファイルの取得", starting in `iniDir`, with one file-type
// filter named `titleName` over `iniWildcard`. Gives the chosen path, or
// nothing when none was chosen or the dialog failed (the failure is logged).
std::optional<std::string> getFileName(const std::string& titleName, const std::string& iniDir = "./",
                                       const std::string& iniWildcard = "*");

}  // namespace torineo
