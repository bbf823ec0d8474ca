/*
 * At program start, completes the file unit named by the saved list and then clears leftovers from
 * three folders.
 */
#include "inventory/invent_files_unit.h"

#include "core/constants.h"
#include "core/error_log.h"
#include "core/file_unit.h"
#include "core/paths.h"
#include "core/safe_write.h"

namespace torineo {

namespace {

constexpr std::string_view LIST_NAME = "在庫管理出力.lst";

}  // namespace

std::filesystem::path inventFilesList() { return workPath(RESULTS_FOLDER, LIST_NAME); }

bool finishInterruptedSaves() {
    try {
        finishFileUnit(inventFilesList());
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        // Returning here skips the cleanup, which would remove the temporary files the next start
        // needs.
        return false;
    }
    for (std::string_view folder : {DEF_FOLDER, RESULTS_FOLDER, PRICE_FOLDER}) removeSaveLeftovers(workPath(folder));
    return true;
}

}  // namespace torineo
