/*
 * Turns a search result item into the leading columns of a file row, as a list of optional texts
 * in fixed order. An absent value still takes its place as an empty optional, so the list has 28
 * entries for every item and a later column never shifts. searchResultRow appends its own five
 * fields after these.
 */
#include "listing/item_fields.h"

#include "core/constants.h"
#include "core/number_text.h"

namespace torineo {

namespace {

// Index form writes any number as it stands, -1 included. Text form turns -1 into an absent field
// and looks the rest up with at(), which throws for an index past the list; -2 throws too, as the
// cast makes it huge.
std::optional<std::string> conditionField(int condition, ConditionForm form) {
    if (form == ConditionForm::Index) return std::to_string(condition);
    if (condition == -1) return std::nullopt;
    return std::string(YAHOO_CONDITION.at(static_cast<std::size_t>(condition)));
}

}  // namespace

std::optional<std::string> integerField(const std::optional<long long>& value) {
    if (!value) return std::nullopt;
    return std::to_string(*value);
}

std::optional<std::string> realField(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return realText(*value);
}

std::vector<std::optional<std::string>> auctionFields(const searchResult_Ty& item, ConditionForm condition) {
    std::vector<std::optional<std::string>> fields;
    fields.push_back(integerField(item.status));
    fields.push_back(item.yahooName);
    fields.push_back(item.yahooDesItem);
    fields.push_back(item.yahooUrl);
    fields.push_back(item.yahooPicUrl);
    // Runs over the columns, not the pictures: three pictures give three addresses and five absent
    // fields, and a ninth picture is left out.
    for (std::size_t i = 0; i < SUB_PICTURE_COLUMNS; ++i) {
        fields.push_back(i < item.yahooSubPicUrl.size() ? std::optional(item.yahooSubPicUrl[i]) : std::nullopt);
    }
    fields.push_back(integerField(item.yahooCurPrice));
    fields.push_back(integerField(item.yahooDecPrice));
    fields.push_back(integerField(item.yahooPrice));
    fields.push_back(item.yahooPostage);
    fields.push_back(integerField(item.yahooBidEntry));
    fields.push_back(item.yahooRemainingTime);
    fields.push_back(item.yahooSender);
    fields.push_back(item.yahooAuctionId);
    fields.push_back(conditionField(item.yahooCondition, condition));
    fields.push_back(integerField(item.yahooDaysToShip));
    const auto& seller = item.yahooSellerInfo;
    fields.push_back(seller ? std::optional(seller->yahooSellerName) : std::nullopt);
    fields.push_back(seller ? std::optional(seller->yahooProfile) : std::nullopt);
    fields.push_back(seller ? std::optional(std::to_string(seller->yahooRatingSum)) : std::nullopt);
    fields.push_back(seller ? std::optional(realText(seller->yahooRatingGood)) : std::nullopt);
    fields.push_back(item.amazonKeyword);
    return fields;
}

}  // namespace torineo
