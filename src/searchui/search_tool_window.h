#pragma once
// The search tool's main window: the search terms, the search conditions and
// the start of a run.

namespace torineo {

struct SearchToolFramResult {
    bool failed = false;
    bool runRequested = false;  // "抽出" succeeded: the terms are set and the search addresses built
};

// Shows the main window until a run is requested, the user quits or a failure
// ends it. Every command first takes over the condition fields; when the
// window ends without failure the common options and the definition file are
// written.
SearchToolFramResult searchToolFram();

}  // namespace torineo
