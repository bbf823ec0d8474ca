// The execution record file and the two intermediate files of a run, from any
// bytes (one input holds all three, cut at separator lines), read as a resume
// reads them: whatever they hold, a failure is logged and nothing crashes.
#include <cstdint>

#include "core/constants.h"
#include "core/paths.h"
#include "runfiles/temp_paths.h"
#include "searchrun/resume_check.h"
#include "settings/session.h"
#include "support/fuzz_support.h"

using namespace torineo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkDir& work = fuzz::FuzzWorkDir::instance();
    work.fresh();
    const std::vector<std::string> files =
        fuzz::piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), 3);
    std::filesystem::create_directories(workPath(DEF_FOLDER));
    std::filesystem::create_directories(workPath(RESULTS_FOLDER));
    std::filesystem::create_directories(workPath(TEMP_FOLDER));
    test::writeFileBytes(workPath(RESULTS_FOLDER, EXECRESULT_NAME), files[0]);
    test::writeFileBytes(tempYahooPath(), files[1]);
    test::writeFileBytes(tempAmazonPath(), files[2]);
    test::ScriptedUi& ui = dynamic_cast<test::ScriptedUi&>(torineo::ui());
    ui.answers = {true};  // take up the run when one is offered
    SearchRunLists run;
    Session session;
    const CheckExecInfoResult checked = checkExecInfo(run, session);
    if (!checked.failed && checked.retryFlag == 0) {
        fuzz::require(checked.startRowPos < run.stcExecInfo.size(), "a resume starts at a record that exists");
    }
    return 0;
}
