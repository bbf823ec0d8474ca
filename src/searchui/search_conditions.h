#pragma once
// The search conditions of the main window: what it shows from the options
// and the definition record, and how a command takes them over again.

#include "records/define_record.h"
#include "settings/common_option.h"
#include "windows/search_main_window.h"

namespace torineo {

// The options and condition flags as the window shows them: numbers as
// texts that read back as the same kind (reals keep their point), absent
// values as empty boxes. Throws when fewer than three days-to-ship entries
// are held: the window has no place for a missing one.
SearchConditionFields currentConditionFields(const option_Ty& options, const define_Ty& defineIni);

// Keeps the chosen filters first in the definition record's recent lists,
// stores the check boxes as its condition flags and hands the typed values to
// setCommonOption, whose result this is.
CommonOptionResult takeOverConditionFields(const SearchConditionFields& fields, option_Ty& options,
                                           define_Ty& defineIni);

}  // namespace torineo
