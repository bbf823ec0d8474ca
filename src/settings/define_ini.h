#pragma once
// The definition file "./defFolder/define.ini": the user-interface state kept
// between two uses of the program, held in stcDefineIni.

namespace torineo {

struct [[nodiscard]] DefineIniResult {
    bool failed = false;
};

// Fills stcDefineIni from the file; a missing file keeps the record as it is.
DefineIniResult readDefineIni();
// Replaces the file with stcDefineIni. The settings folder must exist.
DefineIniResult writeDefineIni();

}  // namespace torineo
