#include "core/process.h"

namespace torineo {

namespace {
// Output still on its way after the command ended (a child of the command may
// hold the pipe open; we do not wait for it).
constexpr std::chrono::milliseconds OUTPUT_AFTER_EXIT{1000};
}  // namespace

CommandOutput runCommand(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds limit) {
    ChildProcess child(program, arguments, {}, ChildOutput::OutputOnly);
    if (!child.waitForExit(limit)) child.end(std::chrono::milliseconds(0));
    child.waitForOutputEnd(OUTPUT_AFTER_EXIT);
    return {child.exitCode().value_or(-1), child.output()};
}

}  // namespace torineo
