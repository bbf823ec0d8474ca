/*
 * Runs the loaders one after another on a single session and passes on the first failure, so the
 * tables not yet reached keep what they held.
 */
#include "settings/def_file.h"

#include "settings/common_option.h"
#include "settings/table_files.h"

namespace torineo {

DefFileResult readDefFile(Session& session) {
    if (readCommonOption(session.stcOption, session.stcYahooStopNo).failed) return {true};
    for (int kind = 1; kind <= 4; ++kind) {
        if (readListTable(kind, session).failed) return {true};
    }
    for (int kind = 1; kind <= 2; ++kind) {
        if (readDistTable(kind, session).failed) return {true};
    }
    return {false};
}

}  // namespace torineo
