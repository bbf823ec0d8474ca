#pragma once
// What the program was asked on its command line (the windows when it has
// none): a run of one tool without windows, the help, or a mistake.

#include <optional>
#include <string>

namespace torineo {

enum class CommandMode { Inventory, Search, Help, Error };

struct CommandLine {
    CommandMode mode = CommandMode::Error;
    std::string input;                  // the listing report or the search-terms file, as given
    std::optional<std::string> folder;  // the working folder, as given; absent: the current one
    std::string message;                // the help text, or what was wrong
};

}  // namespace torineo
