/*
 * Turns an item into one CSV row of either intermediate file and fills an item from such a row
 * again. The row builders return text and leave writing to their caller; the parsers take fields
 * that are already split. Column positions are what ties each pair together: the auction parser
 * goes by YahooColumn, the marketplace parser by the plain positions 0 to 5, so a change of field
 * order has to be made on both sides.
 */
#include "runfiles/temp_rows.h"

#include "core/csv_writer.h"
#include "core/number_text.h"
#include "listing/item_fields.h"

namespace torineo {

namespace {

// Positions in the row tempYahooRow builds. The sub pictures take columns 5 to 12, which is why
// the numbering jumps to 13 after the first one. REMARK is last because the remark is pushed after
// the fields auctionFields gives.
enum YahooColumn : std::size_t {
    STATUS = 0,
    NAME = 1,
    DESCRIPTION = 2,
    URL = 3,
    PICTURE = 4,
    FIRST_SUB_PICTURE = 5,
    CURRENT_PRICE = 13,
    BUY_NOW_PRICE = 14,
    PRICE = 15,
    POSTAGE = 16,
    BIDS = 17,
    TIME_LEFT = 18,
    SENDER = 19,
    AUCTION_ID = 20,
    CONDITION = 21,
    DAYS_TO_SHIP = 22,
    SELLER_NAME = 23,
    SELLER_PROFILE = 24,
    SELLER_RATING_SUM = 25,
    SELLER_RATING_GOOD = 26,
    KEYWORD = 27,
    REMARK = 28,
};

// An empty or missing column reads as absent.
std::optional<std::string> textAt(const std::vector<std::string>& fields, std::size_t column) {
    if (column >= fields.size() || fields[column].empty()) return std::nullopt;
    return fields[column];
}

// An empty column gives nothing, while text that is there but is no integer throws from the
// conversion and ends the whole parse.
std::optional<long long> integerAt(const std::vector<std::string>& fields, std::size_t column) {
    const auto text = textAt(fields, column);
    if (!text) return std::nullopt;
    return toInteger(*text);
}

std::optional<double> realAt(const std::vector<std::string>& fields, std::size_t column) {
    const auto text = textAt(fields, column);
    if (!text) return std::nullopt;
    return toReal(*text);
}

std::optional<int> codeAt(const std::vector<std::string>& fields, std::size_t column) {
    const auto value = integerAt(fields, column);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

std::string tempYahooRow(const searchResult_Ty& item) {
    // The condition goes out as its index because parseTempYahooRow reads that column back as a
    // number.
    std::vector<std::optional<std::string>> fields = auctionFields(item, ConditionForm::Index);
    fields.push_back(item.remark);
    return csvRow(fields);
}

std::string tempAmazonRow(const searchResult_Ty& item) {
    return csvRow({integerField(item.status), item.amazonName, item.amazonUrl, item.amazonPicUrl,
                   realField(item.picRate), item.remark});
}

TempYahooItem parseTempYahooRow(const std::vector<std::string>& fields) {
    TempYahooItem read;
    searchResult_Ty& item = read.item;
    item.status = codeAt(fields, STATUS);
    item.yahooName = textAt(fields, NAME);
    item.yahooDesItem = textAt(fields, DESCRIPTION);
    item.yahooUrl = textAt(fields, URL).value_or("");
    item.yahooPicUrl = textAt(fields, PICTURE);
    // The strip ends at its first gap.
    for (std::size_t i = 0; i < SUB_PICTURE_COLUMNS; ++i) {
        // With pictures in columns 5 and 6 and nothing in 7, the item gets two, and text in column
        // 8 is not looked at.
        const auto picture = textAt(fields, FIRST_SUB_PICTURE + i);
        if (!picture) break;
        item.yahooSubPicUrl.push_back(*picture);
    }
    item.yahooCurPrice = integerAt(fields, CURRENT_PRICE);
    item.yahooDecPrice = integerAt(fields, BUY_NOW_PRICE);
    item.yahooPrice = integerAt(fields, PRICE);
    item.yahooPostage = textAt(fields, POSTAGE);
    item.yahooBidEntry = integerAt(fields, BIDS);
    item.yahooRemainingTime = textAt(fields, TIME_LEFT);
    item.yahooSender = textAt(fields, SENDER);
    item.yahooAuctionId = textAt(fields, AUCTION_ID);
    // -1 stands for a condition column that was empty.
    item.yahooCondition = codeAt(fields, CONDITION).value_or(-1);
    item.yahooDaysToShip = integerAt(fields, DAYS_TO_SHIP);
    item.amazonKeyword = textAt(fields, KEYWORD);
    item.remark = textAt(fields, REMARK);
    // The seller stays apart from the item so that readTempYahooInfo can attach a cached record of
    // the same name, or none when the name is empty.
    read.seller = {textAt(fields, SELLER_NAME).value_or(""), textAt(fields, SELLER_PROFILE),
                   integerAt(fields, SELLER_RATING_SUM), realAt(fields, SELLER_RATING_GOOD)};
    return read;
}

void applyTempAmazonRow(const std::vector<std::string>& fields, searchResult_Ty& item) {
    // Each assignment also runs for an empty column, so a blank clears what the item held from its
    // auction row. The order is that of tempAmazonRow.
    item.status = codeAt(fields, 0);
    item.amazonName = textAt(fields, 1);
    item.amazonUrl = textAt(fields, 2);
    item.amazonPicUrl = textAt(fields, 3);
    item.picRate = realAt(fields, 4);
    item.remark = textAt(fields, 5);
}

}  // namespace torineo
