/*
 * Runs the inventory tool as a cycle: a window takes the user's commands until one ends it, and
 * when that was a run request, the check runs with the window closed and a new window then opens
 * on the same InventRun. The listings live in that object and the settings in the session, so both
 * outlast each window.
 */
#include "inventory/invent_tool.h"

#include <memory>
#include <tuple>

#include "auction/search_address.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/popups.h"
#include "inventory/invent_result_viewer.h"
#include "windows/result_viewers.h"
#include "windows/window_ui.h"

namespace torineo {

namespace {

constexpr int FINISHED_POPUP = 9;

// Returns only for closing, quitting, a change of tool or a run; the other commands keep the loop
// going. The result tells in turn whether a run is wanted, whether something failed and whether
// the program should exit.
InventToolFramResult runEvents(InventToolWindow& window, InventRun& run, Session& session,
                               const ToolEntry& searchTool) {
    for (;;) {
        switch (window.waitForEvent()) {
            case InventToolCommand::Closed:
            case InventToolCommand::Quit:
                return {};
            case InventToolCommand::Load:
                // A report that cannot be read is logged; the window goes on with what it showed.
                if (run.loadReport(session.stcDefineIni.inventToolFolder).loaded)
                    window.showListings(inventListingRows(run.records()));
                break;
            case InventToolCommand::ChangeTool: {
                if (!popupChangeTool(SEARCH_TOOL_KIND)) break;
                // This window goes before the other tool opens its own. inventToolFram closes it
                // once more afterwards, so close() has to bear a second call.
                window.close();
                const ToolRunResult search = searchTool();
                return {false, search.failed, search.exitFlag};
            }
            case InventToolCommand::ShowResultFile:
                resultInventFram();
                break;
            // The viewers shared with the search tool; the window goes on whatever they give.
            case InventToolCommand::ShowAdvertFile:
                std::ignore = advertAmazonFileFram("Old");
                break;
            case InventToolCommand::ShowErrorLog:
                std::ignore = errorLogFram();
                break;
            case InventToolCommand::Run:
                // The check reads auctions by ID; the addresses are built for their failure alone.
                if (createBaseYahooUrl(session.stcOption, session.stcDefineIni).failed) return {false, true, false};
                return {true, false, false};
        }
    }
}

}  // namespace

std::vector<InventListingRow> inventListingRows(const std::vector<inventURL_Ty>& records) {
    std::vector<InventListingRow> rows;
    rows.reserve(records.size());
    for (const inventURL_Ty& record : records) {
        rows.push_back({record.sku, record.asin, reportValueText(record.price), reportValueText(record.entry)});
    }
    return rows;
}

InventToolFramResult inventToolFram(InventRun& run, Session& session, const ToolEntry& searchTool) {
    InventToolFramResult result;
    // Declared outside the try block so that the window can still be closed after its events have
    // failed. It stays null when opening it threw.
    std::unique_ptr<InventToolWindow> window;
    try {
        window = windowUi().openInventToolWindow(inventListingRows(run.records()));
        result = runEvents(*window, run, session, searchTool);
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        result = {false, true, false};
    }
    try {
        if (window) window->close();
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        // A failed close replaces the earlier result, so a run already asked for does not start.
        result = {false, true, false};
    }
    return result;
}

ToolRunResult inventToolMain(InventRun& run, Session& session, const ToolEntry& searchTool) {
    try {
        // Holds references into the session, so one object serves all runs and each run sees the
        // options and tables as they stand then.
        const InventRunSettings settings{session.stcOption,         session.stcBlackList1, session.stcBlackList2,
                                         session.stcAuctionIdTable, session.stcAsinTable,  session.stcSellerInfo};
        for (;;) {
            const InventToolFramResult window = inventToolFram(run, session, searchTool);
            // Checked first, so an exit asked for in the search tool is passed on before anything
            // else is decided.
            if (window.exitFlag) return {window.failed, true};
            if (!window.runRequested) return {window.failed, false};
            const InventRunResult runResult = run.getInventInfo(settings);
            if (runResult.failed) return {true, false};
            // A cancelled run goes back to the window without a message. A run stopped by the
            // access limit is not cancelled, so this popup follows the one getInventInfo has
            // shown.
            if (!runResult.cancelled) outputPopup(FINISHED_POPUP);
        }
    } catch (...) {
        logCaughtFailure(91, OTHER_ERROR);
        return {true, false};
    }
}

}  // namespace torineo
