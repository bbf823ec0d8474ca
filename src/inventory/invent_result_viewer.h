#pragma once
// The viewer of the inventory result file, with its delete command.

namespace torineo {

// Shows "./resultsFolder/在庫管理結果.csv" (nothing when it is missing) until
// the user closes the viewer or deletes the file. A failure is logged.
void resultInventFram();

}  // namespace torineo
