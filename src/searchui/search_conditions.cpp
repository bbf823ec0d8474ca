/*
 * Carries the search conditions between the window's fields and the two records that hold them.
 * currentConditionFields turns the options and the definition record into texts and check marks;
 * takeOverConditionFields goes the other way, writing filters and flags straight into the
 * definition record and passing the typed texts to setCommonOption. Both directions walk
 * CONDITION_FLAGS, so a check box is read from and stored to the same member.
 */
#include "searchui/search_conditions.h"

#include <optional>
#include <string>

#include "core/failure.h"
#include "core/number_text.h"
#include "settings/filter_menus.h"

namespace torineo {

namespace {

// The definition record's flags in the order of the check boxes.
constexpr std::array<bool define_Ty::*, CONDITION_FLAG_COUNT> CONDITION_FLAGS = {
    &define_Ty::yahooNewStatus,       &define_Ty::yahooUsedLikeNewStatus, &define_Ty::yahooUsedVeryGoodStatus,
    &define_Ty::yahooUsedGood1Status, &define_Ty::yahooUsedGood2Status,   &define_Ty::yahooUsedAcceptableStatus};

// An absent value becomes an empty text while a held 0 becomes "0", so the two stay distinct in
// the window.
std::string shownText(const std::optional<long long>& value) { return value ? std::to_string(*value) : std::string(); }

std::string shownText(const std::optional<double>& value) { return value ? realText(*value) : std::string(); }

}  // namespace

SearchConditionFields currentConditionFields(const option_Ty& options, const define_Ty& defineIni) {
    const comdef_Ty& comdef = options.comdef;
    // This test must come before the loop that fills fields.daysToShip, because that loop indexes
    // the entries without checking. Entries beyond DAYS_TO_SHIP_FIELDS are accepted but not shown.
    if (options.daysToShip.size() < DAYS_TO_SHIP_FIELDS) {
        raiseFailure("days to ship holds " + std::to_string(options.daysToShip.size()) + " entries, 3 needed");
    }
    SearchConditionFields fields;
    fields.startPage = shownText(comdef.yahooStartPageNum);
    fields.endPage = shownText(comdef.yahooEndPageNum);
    fields.minPrice = shownText(comdef.yahooMinPrice);
    fields.ratingSum = shownText(comdef.yahooRatingSum);
    fields.ratingGood = shownText(comdef.yahooRatingGood);
    fields.boundary = shownText(comdef.yahooBoundary);
    fields.remainingTime = shownText(comdef.yahooRemainingTime);
    for (std::size_t i = 0; i < DAYS_TO_SHIP_FIELDS; ++i) fields.daysToShip[i] = std::to_string(options.daysToShip[i]);
    fields.extractOrder = comdef.yahooExtractOrder.value_or("");
    fields.bidFilter = comdef.yahooBidFilter.value_or("");
    fields.promptFilter = comdef.yahooPromptFilter.value_or("");
    // The index ties box to member: box 2, for example, shows yahooUsedVeryGoodStatus.
    for (std::size_t i = 0; i < CONDITION_FLAG_COUNT; ++i) fields.conditionFlags[i] = defineIni.*CONDITION_FLAGS[i];
    return fields;
}

CommonOptionResult takeOverConditionFields(const SearchConditionFields& fields, option_Ty& options,
                                           define_Ty& defineIni) {
    // The recent lists and flags change before setCommonOption has tested anything, and a failed
    // result does not undo them here.
    keepChoiceFirst(defineIni.yahooExtractOrder, fields.extractOrder);
    keepChoiceFirst(defineIni.yahooBidFilter, fields.bidFilter);
    keepChoiceFirst(defineIni.yahooPromptFilter, fields.promptFilter);
    for (std::size_t i = 0; i < CONDITION_FLAG_COUNT; ++i) defineIni.*CONDITION_FLAGS[i] = fields.conditionFlags[i];

    std::vector<OptionValue> daysToShip;
    // An empty box is added too, so entry i remains the text of field i.
    for (const std::string& days : fields.daysToShip) daysToShip.emplace_back(days);
    return setCommonOption({.yahooStartPageNum = fields.startPage,
                            .yahooEndPageNum = fields.endPage,
                            .yahooMinPrice = fields.minPrice,
                            .yahooRatingSum = fields.ratingSum,
                            .yahooRatingGood = fields.ratingGood,
                            .yahooBoundary = fields.boundary,
                            .yahooExtractOrder = fields.extractOrder,
                            .yahooBidFilter = fields.bidFilter,
                            .yahooPromptFilter = fields.promptFilter,
                            .yahooRemainingTime = fields.remainingTime,
                            .daysToShip = daysToShip},
                           options);
}

}  // namespace torineo
