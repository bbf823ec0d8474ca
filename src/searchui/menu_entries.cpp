#include "searchui/menu_entries.h"

#include "core/state.h"
#include "searchui/comment_editor.h"
#include "searchui/def_stopper_editor.h"
#include "searchui/price_item_editor.h"
#include "searchui/price_table_editor.h"
#include "searchui/result_viewers.h"
#include "searchui/single_option_editors.h"
#include "searchui/table_editor.h"

namespace torineo {

namespace {

MenuEntryResult tableEditor(int tableKind) {
    const KeywordTables tables{stcBlackList1, stcBlackList2, stcBlackList3, stcDesKeyword, stcAuctionIdTable};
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
    return command >= SearchMainCommand::EditBlackList1 && command <= SearchMainCommand::ViewErrorLog;
}

MenuEntryResult runMenuEntry(SearchMainCommand command) {
    switch (command) {
        case SearchMainCommand::EditBlackList1:
            return tableEditor(1);
        case SearchMainCommand::EditBlackList2:
            return tableEditor(2);
        case SearchMainCommand::EditDesKeyword:
            return tableEditor(4);
        case SearchMainCommand::EditAuctionId:
            return tableEditor(5);
        case SearchMainCommand::EditPriceItems:
            return optionEditor([] { pricItemFram(stcOption.pricItem); });
        case SearchMainCommand::EditPriceTable:
            return optionEditor([] { priceTableFram(stcOption.priceTable); });
        case SearchMainCommand::EditDefStopper:
            return optionEditor([] { defStopperFram(stcOption.defStopper); });
        case SearchMainCommand::EditComments:
            return optionEditor(editCommentFram);
        case SearchMainCommand::EditAmazonInfo:
            return optionEditor(editAmazonInfoFram);
        case SearchMainCommand::EditSearchCondition:
            return optionEditor(editSearchConditionFram);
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
