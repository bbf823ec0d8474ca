#pragma once
// What every fuzz target shares: a working folder of its own with a Ui that
// answers nothing, and a stop on a broken property.

#include <filesystem>
#include <string>
#include <string_view>

#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo::fuzz {

// One working folder and Ui for the whole fuzzing process; fresh() empties
// the folder and the Ui's record before each input.
class FuzzWorkDir {
public:
    static FuzzWorkDir& instance();
    void fresh();
    const std::filesystem::path& path() const { return work_.path(); }

private:
    FuzzWorkDir();
    test::TempWorkDir work_;
    test::ScopedScriptedUi ui_;
};

// Aborts with the property's name, so that libFuzzer keeps the input.
void require(bool holds, std::string_view property);

// Pieces of one input cut at a separator line, for targets that read several files.
std::vector<std::string> piecesOf(std::string_view data, std::size_t count);

}  // namespace torineo::fuzz
