#pragma once
// The files of one inventory run (the result file, the stock update file, the
// price-rule file, the auction-ID table and the ASIN table) go into place as
// one unit: a run that did not complete its unit leaves none of them.

#include <filesystem>

namespace torineo {

// Where the unit's list stands while its files are renamed into place.
std::filesystem::path inventFilesList();

// At the start of the program, before any table is read: the files of a run
// whose list was saved go into place, then every temporary file a killed
// save left in the settings, results and price folders is removed. A unit
// that cannot be put in place is logged (code 91) and left, with its
// temporary files, for the next start; gives false then.
bool finishInterruptedSaves();

}  // namespace torineo
