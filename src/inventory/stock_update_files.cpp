/*
 * Turns the decided listings of an inventory run into two upload texts and rebuilds the two ID
 * tables from the listings that are not deleted. createInventResultFile drives the work: it opens
 * the progress window, checks the target names, has the texts built, and adds the files to the
 * caller's unit, which puts them in place with one commit. A record's result steers its way
 * through: an update gives a stock line and a price row, a delete a stock line alone, and no
 * result gives neither.
 */
#include "inventory/stock_update_files.h"

#include <filesystem>

#include "core/clock.h"
#include "core/constants.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "core/popups.h"
#include "core/progress_bar.h"
#include "core/text_codec.h"
#include "inventory/write_cancelled.h"
#include "listing/listing_headers.h"
#include "listing/listing_rows.h"
#include "listing/prices.h"
#include "listing/search_result_output.h"
#include "settings/list_tables.h"
#include "settings/table_files.h"

namespace torineo {

namespace {

constexpr std::string_view TITLE = "出稿ファイル";
constexpr std::string_view LINE_END = "\r\n";
constexpr int BUSY_FILE_POPUP = 7;
constexpr std::string_view PARTIAL_UPDATE = "PartialUpdate";

std::string headerLines(const std::string& first, const std::string& second, const std::string& third) {
    return first + std::string(LINE_END) + second + std::string(LINE_END) + third + std::string(LINE_END);
}

// An absent result compares unequal, so a record without one is no update.
bool isUpdate(const inventURL_Ty& record) { return record.result == RESULT_UPDATE; }

// The value of one upload column for a record to update or delete.
std::string stockValue(std::string_view column, const inventURL_Ty& record, const ListingPrices& prices) {
    if (column == "item_sku") return record.sku;
    if (column == "update_delete") return std::string(isUpdate(record) ? PARTIAL_UPDATE : RESULT_DELETE);
    // A delete line carries just the SKU and the action; its remaining columns stay empty.
    if (!isUpdate(record)) return {};
    if (column == "standard_price") return std::to_string(prices.putupPrice);
    if (column == "quantity") return reportValueText(record.entry);
    if (column == "fulfillment_latency") return record.daysToShip ? std::to_string(*record.daysToShip) : "";
    return {};
}

void addStockLine(std::string& text, const inventURL_Ty& record, const ListingPrices& prices, ProgressWindow& window) {
    for (const TemplateColumn& column : newListingColumns()) {
        pollCancel(window);
        text += stockValue(column.key, record, prices);
        // The tab follows the last column too, and a column without a value still gets its own, so
        // later values keep their position in the line.
        text += '\t';
    }
    text += LINE_END;
}

// The price-rule row polled field by field, as the stock line is.
std::string priceLine(const std::string& auctionId, const ListingPrices& prices, ProgressWindow& window) {
    // This loop only polls. The row is built in one call afterwards, so a cancel raised here
    // leaves no partial row behind.
    for (std::size_t field = 0; field < PRICE_RULE_COLUMNS; ++field) pollCancel(window);
    return priceRuleRow(std::string(ITEM_SKU_HEAD) + "_" + auctionId, prices);
}

struct UploadTexts {
    std::string stockUpdate;  // UTF-8 until written
    std::string priceRule;
};

UploadTexts uploadTexts(const std::vector<inventURL_Ty>& records, std::size_t uploadFrom,
                        const InventPriceTables& tables, ProgressWindow& window) {
    // The header lines go in first, so both texts hold them even when no record adds a line.
    UploadTexts texts{headerLines(AMAZON_TITLE11, AMAZON_TITLE12, AMAZON_TITLE13),
                      headerLines(AMAZON_TITLE21, AMAZON_TITLE22, AMAZON_TITLE23)};
    const int total = static_cast<int>(records.size());
    for (int n = 1; n <= total; ++n) {
        pollCancel(window);
        showProgressStep(window, n, total);
        const auto index = static_cast<std::size_t>(n - 1);
        const inventURL_Ty& record = records[index];
        // Records before uploadFrom still move the progress on but write nothing: with uploadFrom
        // 2 and five records, steps 1 and 2 are passed over and indexes 2 to 4 may give lines.
        if (index < uploadFrom || !record.result) continue;
        // The restock is priced from the auction price, as the search tool prices a new listing; a
        // deleted listing needs no price at all.
        const ListingPrices prices = isUpdate(record) ? calculatePrices(record.auctionPrice, tables.priceTable,
                                                                        tables.defStopper, FloorRule::InventoryTool)
                                                      : ListingPrices{};
        addStockLine(texts.stockUpdate, record, prices, window);
        if (isUpdate(record)) texts.priceRule += priceLine(getAuctionIdToSku(record.sku).value_or(""), prices, window);
    }
    return texts;
}

bool busy(std::string_view folder, const std::string& name) {
    // Only a lock counts as busy; any other answer of the check lets the run go on.
    if (checkOpenFile(fromPath(workPath(folder, name))) != FILE_LOCKED) return false;
    outputPopup(BUSY_FILE_POPUP, shownName(folder, name));
    return true;
}

// The tables of the listings that stay on the marketplace, in list order.
struct KeptTables {
    DistTable auctionIds;
    DistTable asins;
};

// Nothing when an entry could not be added (logged by the table).
std::optional<KeptTables> keptTables(const std::vector<inventURL_Ty>& records) {
    KeptTables kept;
    for (const inventURL_Ty& record : records) {
        // Just a delete drops out. Listings to update and those without a result are both kept,
        // also the ones before uploadFrom, since the tables cover the whole list.
        if (record.result == RESULT_DELETE) continue;
        if (addDistListTable(getAuctionIdToSku(record.sku), kept.auctionIds).failed) return std::nullopt;
        if (addDistListTable(record.asin, kept.asins).failed) return std::nullopt;
    }
    return kept;
}

// A table file another program holds open is waited for (popup kind 7), as
// every save of a table is.
void addTableFile(FileUnit& unit, std::string_view fileName, const DistTable& table) {
    const std::filesystem::path path = workPath(DEF_FOLDER, fileName);
    waitUntilFileIsFree(path, shownName(DEF_FOLDER, fileName));
    unit.add(path, listTableBytes(table.entries()));
}

}  // namespace

std::string stockUpdateFileName(const std::string& stamp) {
    return std::string(AMAZON_OLD_NAME) + "_" + stamp + std::string(TXT_EXTENSION);
}

InventFileResult createInventResultFile(const std::vector<inventURL_Ty>& records, const InventPriceTables& prices,
                                        DistTable& auctionIds, DistTable& asins,
                                        std::chrono::system_clock::time_point when, FileUnit& unit,
                                        std::size_t uploadFrom) {
    try {
        const ProgressBarResult progress =
            createProgressBar(std::string(TITLE) + "作成中", std::string(TITLE), static_cast<int>(records.size()));
        // The first flag of the result stands for a failure, the second for a cancel.
        if (progress.failed) return {true, false};
        const std::string stamp = formatFileStamp(when);
        const std::string stockName = stockUpdateFileName(stamp);
        const std::string priceName = priceRuleFileName(stamp);
        // Checked before the texts are built, so a held file costs no work. When the stock file is
        // busy the price file is not looked at, and one popup is shown.
        if (busy(RESULTS_FOLDER, stockName) || busy(PRICE_FOLDER, priceName)) return {false, true};

        const UploadTexts texts = uploadTexts(records, uploadFrom, prices, *progress.window);
        progress.window->close();
        // A single character that cp932 lacks ends the writing as a failure before anything is
        // added to the unit. The price text is added as built, without this conversion.
        const std::optional<std::string> stockBytes = encodeCp932(texts.stockUpdate);
        if (!stockBytes) raiseFailure("a listing of the stock update has a character outside cp932");
        std::filesystem::create_directories(workPath(RESULTS_FOLDER));
        unit.add(workPath(RESULTS_FOLDER, stockName), *stockBytes);
        std::filesystem::create_directories(workPath(PRICE_FOLDER));
        unit.add(workPath(PRICE_FOLDER, priceName), texts.priceRule);
        // Without a report there is nothing to rebuild the tables from.
        if (records.empty()) {
            unit.commit();
            return {false, false};
        }
        std::optional<KeptTables> kept = keptTables(records);
        // Leaves before the commit, so the upload files already added do not go into place without
        // their tables.
        if (!kept) return {true, false};
        addTableFile(unit, AUCTIONID_NAME, kept->auctionIds);
        addTableFile(unit, ASIN_NAME, kept->asins);
        unit.commit();
        // Replaced only once the commit has returned: if it throws, the tables in memory must
        // still match the files of the earlier state.
        auctionIds = std::move(kept->auctionIds);
        asins = std::move(kept->asins);
        return {false, false};
    } catch (const WriteCancelled&) {
        // A confirmed cancel is no failure, so nothing is logged.
        return {false, true};
    } catch (const std::system_error& error) {
        // Also takes a failed create_directories, whose filesystem_error derives from
        // system_error. It has to stand before the catch-all to log the system's own message.
        logCaughtFailure(92, osErrorMessage(error));
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
    }
    return {true, false};
}

}  // namespace torineo
