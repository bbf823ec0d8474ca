/*
 * Runs one tool from the command line without windows and turns its outcome into an exit status.
 * The named file and folder are checked first, and a mistake there is written to the error stream
 * before any start-up work begins. Then a console Ui is put in place, runStartupAround runs the
 * inventory check or the search over its session, and the Ui is taken away again. The working
 * folder is changed for the whole process and not restored.
 */
#include "app/unattended.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/console_ui.h"
#include "app/startup.h"
#include "app/tool_launcher.h"
#include "auction/search_address.h"
#include "browser/browser_platform.h"
#include "core/constants.h"
#include "core/file_probe.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/text_file.h"
#include "inventory/invent_run.h"
#include "searchrun/search_tool.h"

namespace torineo {

namespace {

namespace fs = std::filesystem;

constexpr int FINISHED_POPUP = 9;
constexpr std::string_view PROGRAM = "torineo: ";
constexpr std::string_view SEE_HELP = "torineo --help を参照して下さい。 / See torineo --help.";

struct [[nodiscard]] Prepared {
    std::optional<std::string> mistake;  // what makes the run impossible, for the user
    fs::path input;                      // absolute
    // Filled in search mode alone, blank lines included; not to be used when `mistake` is set.
    std::vector<std::string> terms;
};

// Relative paths are taken from where the program was started, before it
// moves into the working folder.
fs::path absoluteOf(const std::string& given) { return fs::absolute(toPath(given)); }

std::optional<std::string> fileMistake(const fs::path& path) {
    switch (probeFile(path, FileAccess::Read)) {
        case ProbeResult::Missing:
            return "ファイルがありません / no such file: " + fromPath(path);
        case ProbeResult::Held:
        case ProbeResult::Refused:
            return "ファイルを読めません / cannot read the file: " + fromPath(path);
        case ProbeResult::Free:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> folderMistake(const fs::path& folder) {
    std::error_code error;
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception, so it gets the same message as a missing folder.
    if (!fs::is_directory(folder, error)) return "フォルダーがありません / no such folder: " + fromPath(folder);
    if (!fs::is_regular_file(folder / toPath(DEF_FOLDER) / toPath(COMMON_NAME), error)) {
        return "設定がないフォルダーです / no settings in the folder (defFolder/" + std::string(COMMON_NAME) +
               "): " + fromPath(folder);
    }
    return std::nullopt;
}

// The terms file is read as the tables are; each line is typed as a term.
std::optional<std::string> readTerms(const fs::path& path, std::vector<std::string>& terms) {
    const ReadFileResult file = openReadFile(fromPath(path));
    if (file.failed || !file.text) return "ファイルを読めません / cannot read the file: " + fromPath(path);
    bool anyTerm = false;
    for (const std::string& line : splitLines(withoutByteOrderMark(*file.text))) {
        // Blank lines do not count as terms but are still kept: the lines "abc" and "" pass as two
        // entries, while a file of nothing but blanks, tabs and carriage returns is refused.
        anyTerm = anyTerm || line.find_first_not_of(" \t\r") != std::string::npos;
        terms.push_back(line);
    }
    if (!anyTerm) return "検索語がありません / no search terms in the file: " + fromPath(path);
    return std::nullopt;
}

// Checks what the command line names and moves into the working folder.
Prepared prepare(const CommandLine& line) {
    Prepared prepared{std::nullopt, absoluteOf(line.input), {}};
    const fs::path folder = line.folder ? absoluteOf(*line.folder) : fs::current_path();
    prepared.mistake = fileMistake(prepared.input);
    // The first mistake wins, and the process moves only after both checks pass, so a refused
    // command line leaves the working folder as it was.
    if (!prepared.mistake) prepared.mistake = folderMistake(folder);
    if (prepared.mistake) return prepared;
    std::error_code error;
    fs::current_path(folder, error);
    if (error) {
        prepared.mistake = "フォルダーに移れません / cannot enter the folder: " + fromPath(folder);
    } else if (line.mode == CommandMode::Search) {
        prepared.mistake = readTerms(prepared.input, prepared.terms);
    }
    return prepared;
}

// "読込" of the report and "実行", as in the window; the dialog folder the
// user keeps for the window is left as it was.
ToolRunResult checkInventory(Session& session, ConsoleLines& lines, bool& overLimit) {
    if (!prepareTool(INVENT_TOOL_KIND, session, BrowserStartTest::Skip)) return {true, false};
    InventRun run;
    run.onListingDecided([&lines, &run](std::size_t index, const inventURL_Ty& record) {
        const std::string sku(record.sku.view());
        // The index counts from 0, so the first of 12 records is written as "1/12". The SKU itself
        // stands in when no auction ID comes out of it, and "-" when the result has no word.
        std::string line = std::to_string(index + 1) + "/" + std::to_string(run.records().size()) + " " +
                           getAuctionIdToSku(sku).value_or(sku) + " " + std::string(record.result.word().value_or("-"));
        if (record.remark && !(*record.remark).empty()) line += " " + *record.remark;
        lines.write(line);
    });
    // runStartupAround writes stcDefineIni to disk at the end; working on a copy keeps a folder
    // changed by loadReport out of that file.
    std::string dialogFolder = session.stcDefineIni.inventToolFolder;
    const InventLoadResult load = run.loadReport(dialogFolder);
    // A load that ends without a report counts as a failure here even when it reports none, and
    // the search address is built only after a successful load.
    if (load.failed || !load.loaded || createBaseYahooUrl(session.stcOption, session.stcDefineIni).failed) {
        return {true, false};
    }
    const InventRunResult ran =
        run.getInventInfo({session.stcOption, session.stcBlackList1, session.stcBlackList2, session.stcAuctionIdTable,
                           session.stcAsinTable, session.stcSellerInfo});
    // Nobody can cancel here; a run that ends cancelled all the same did not finish.
    if (ran.failed || ran.cancelled) return {true, false};
    overLimit = ran.overLimit;
    outputPopup(FINISHED_POPUP);
    return {false, false};
}

ToolRunResult search(Session& session) {
    if (!prepareTool(SEARCH_TOOL_KIND, session)) return {true, false};
    const SearchToolResult ran = searchToolMain(session);
    // The exit flag must be passed on: runStartupAround starts the clean-up of a declined run by
    // it.
    return {ran.failed, ran.exitFlag};
}

int runTool(const CommandLine& line, std::ostream& err) {
    const Prepared prepared = prepare(line);
    if (prepared.mistake) {
        err << PROGRAM << *prepared.mistake << '\n';
        return EXIT_FAILED;
    }
    // Stays empty in search mode, so an open-file dialog would then get no file; in inventory mode
    // it is the terms that are empty.
    std::optional<std::string> report;
    if (line.mode == CommandMode::Inventory) report = fromPath(prepared.input);
    ConsoleUi console({report, prepared.terms}, err);
    ConsoleLines lines(err);
    // The address of a local is registered, so it has to be withdrawn before this function
    // returns.
    setUi(&console);
    bool overLimit = false;
    bool failed = false;
    if (line.mode == CommandMode::Inventory) {
        failed = runStartupAround(
            [&lines, &overLimit](Session& session) { return checkInventory(session, lines, overLimit); });
    } else {
        // Has to come before the start-up, because the driver check in prepareTool already starts
        // the browser in this mode.
        hideBrowserWindows();
        failed = runStartupAround(search);
    }
    setUi(nullptr);
    if (failed) return EXIT_FAILED;
    // A failure outranks the access limit, which is reported only for a run that otherwise
    // finished.
    return overLimit ? EXIT_ACCESS_LIMIT : EXIT_FINISHED;
}

}  // namespace

// Help and command line errors are answered here without touching the working folder, the Ui or
// the settings; help goes to `out`, everything else to `err`.
int runCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.mode) {
        case CommandMode::Help:
            out << line.message;
            return EXIT_FINISHED;
        case CommandMode::Error:
            err << PROGRAM << line.message << '\n' << SEE_HELP << '\n';
            return EXIT_FAILED;
        case CommandMode::Inventory:
        case CommandMode::Search:
            break;
    }
    return runTool(line, err);
}

}  // namespace torineo
