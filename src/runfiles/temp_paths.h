#pragma once
// Where the intermediate files live.

#include <filesystem>

#include "core/constants.h"
#include "core/paths.h"

namespace torineo {

inline std::filesystem::path tempYahooPath() { return workPath(TEMP_FOLDER, YAHOO_TEMP_NAME); }
inline std::filesystem::path tempAmazonPath() { return workPath(TEMP_FOLDER, AMAZON_TEMP_NAME); }

}  // namespace torineo
