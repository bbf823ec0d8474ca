#pragma once
// The definition file "./defFolder/define.ini": the user-interface state kept
// between two uses of the program, held in the session's stcDefineIni.

#include "records/define_record.h"

namespace torineo {

struct [[nodiscard]] DefineIniResult {
    bool failed = false;
};

// Fills `defineIni` from the file; a missing file keeps the record as it is.
DefineIniResult readDefineIni(define_Ty& defineIni);
// Replaces the file with `defineIni`. The settings folder must exist.
DefineIniResult writeDefineIni(const define_Ty& defineIni);

}  // namespace torineo
