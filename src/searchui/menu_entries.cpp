/*
 * Maps the commands of the two menus to their editors and viewers and runs the chosen one to its
 * end. isMenuEntry tells by range whether a command belongs here, runMenuEntry picks the window,
 * and small helpers bring the differing results into one MenuEntryResult. The table editor and the
 * viewers pass on their failed flag, whereas the option editors have no result to give and count
 * as successful.
 */
#include "searchui/menu_entries.h"

#include "searchui/comment_editor.h"
#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "searchui/single_option_editors.h"
#include "searchui/table_editor.h"
#include "windows/result_viewers.h"

namespace torineo {

namespace {

MenuEntryResult tableEditor(int tableKind, Session& session) {
    // The five tables go along in each call, whatever kind is asked for; their order has to match
    // the members of KeywordTables.
    const KeywordTables tables{session.stcBlackList1, session.stcBlackList2, session.stcBlackList3,
                               session.stcDesKeyword, session.stcAuctionIdTable};
    return {distListTableMultiFram(tableKind, tables).failed};
}

// The editors of options report nothing; the main window goes on after them.
template <typename Editor>
MenuEntryResult optionEditor(Editor&& editor) {
    editor();
    return {};
}

MenuEntryResult viewer(ResultViewerResult result) { return {result.failed}; }

}  // namespace

bool isMenuEntry(SearchMainCommand command) {
    // Rests on the declaration order of SearchMainCommand: whatever is declared between these two
    // commands counts as a menu entry. A command added there without a case in runMenuEntry would
    // do nothing and report success.
    return command >= SearchMainCommand::EditBlackList1 && command <= SearchMainCommand::ViewErrorLog;
}

MenuEntryResult runMenuEntry(SearchMainCommand command, Session& session) {
    switch (command) {
        case SearchMainCommand::EditBlackList1:
            return tableEditor(1, session);
        case SearchMainCommand::EditBlackList2:
            return tableEditor(2, session);
        case SearchMainCommand::EditDesKeyword:
            // The kinds are not consecutive: no entry here passes 3, although the third black list
            // is among the tables.
            return tableEditor(4, session);
        case SearchMainCommand::EditAuctionId:
            return tableEditor(5, session);
        case SearchMainCommand::EditPriceItems:
            // This editor and the next two get a reference to their own part of the options and
            // change it in memory. The three after them take the whole session, which the comment
            // editor needs to write the options file.
            return optionEditor([&session] { pricItemFram(session.stcOption.pricItem); });
        case SearchMainCommand::EditPriceTable:
            return optionEditor([&session] { priceTableFram(session.stcOption.priceTable); });
        case SearchMainCommand::EditDefStopper:
            return optionEditor([&session] { defStopperFram(session.stcOption.defStopper); });
        case SearchMainCommand::EditComments:
            return optionEditor([&session] { editCommentFram(session); });
        case SearchMainCommand::EditAmazonInfo:
            return optionEditor([&session] { editAmazonInfoFram(session); });
        case SearchMainCommand::EditSearchCondition:
            return optionEditor([&session] { editSearchConditionFram(session); });
        case SearchMainCommand::ViewListingFile:
            return viewer(advertAmazonFileFram("New"));
        case SearchMainCommand::ViewPriceFile:
            return viewer(advertPriceFileFram());
        case SearchMainCommand::ViewSearchResult:
            return viewer(searchResultFram());
        case SearchMainCommand::ViewExecResult:
            return viewer(execResultFram());
        case SearchMainCommand::ViewErrorLog:
            return viewer(errorLogFram());
        default:
            return {};
    }
}

}  // namespace torineo
