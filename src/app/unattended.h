#pragma once
// Runs without windows, for a timer or cron: "--inventory REPORT" does what
// "読込" of REPORT and "実行" do in the inventory tool, "--search TERMS_FILE"
// runs the search tool over the terms of the file with the conditions saved
// in the settings. Both in the working folder "--folder DIR" (else the
// current one).

#include <ostream>

#include "core/command_line.h"

namespace torineo {

inline constexpr int EXIT_FINISHED = 0;
inline constexpr int EXIT_FAILED = 1;        // anything that failed: the error log tells what
inline constexpr int EXIT_ACCESS_LIMIT = 2;  // the inventory check stopped at the auction site's access limit

// The help goes to `out`; every other line (mistakes on the command line,
// progress, popups, questions and their answers) to `err`. Gives the
// process's exit status.
[[nodiscard]] int runCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace torineo
