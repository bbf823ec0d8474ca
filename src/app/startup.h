#pragma once
// The program's start-up and shut-down sequence.

namespace torineo {

// Runs the whole sequence: definition file, start window, settings, the chosen
// tool, the final popup after a failure, and the definition file written last.
// Gives the process's exit status.
int runStartup();

}  // namespace torineo
