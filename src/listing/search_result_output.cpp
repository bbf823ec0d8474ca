/*
 * Appends finished items to the three output files, one batch at a time. outputSearchResult asks
 * closesBatch whether the current row completes a batch; if so, writeBatch writes the rows since
 * exitAmazonRow, flushes the files and only then moves the counters in the term's record, so a
 * failure on the way leaves the record as it was. The auction ID table is written last. File names
 * come from the start of the run, which lets later batches of a run find and extend the same
 * files.
 */
#include "listing/search_result_output.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/clock.h"
#include "core/constants.h"
#include "core/csv_writer.h"
#include "core/error_log.h"
#include "core/failure.h"
#include "core/held_file.h"
#include "core/paths.h"
#include "core/safe_write.h"
#include "core/text_codec.h"
#include "listing/batches.h"
#include "listing/listing_headers.h"
#include "listing/listing_rows.h"
#include "listing/prices.h"
#include "settings/auction_id_release.h"

namespace torineo {

namespace {

// Written only into a new search result file, where it marks the text as UTF-8; in an appended
// batch it would end up in the middle of the data.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";

// Stream failures need not set errno, so 0 is reported as an I/O error. The type matters:
// outputSearchResult logs a system_error apart from other failures.
[[noreturn]] void raiseOsFailure(const std::string& what) {
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), what);
}

// One output file of a batch: appended to when it is there and free,
// otherwise created.
class BatchFile {
public:
    // The folder has to exist before the file can be tested or created. Any answer but
    // FILE_OPENABLE counts as a new file, which open() then truncates and which needs its header
    // lines.
    BatchFile(std::string_view folder, const std::string& name) : path_(workPath(folder, name)) {
        std::filesystem::create_directories(workPath(folder));
        created_ = waitUntilFileIsFree(path_, shownName(folder, name)) != FILE_OPENABLE;
    }

    bool created() const { return created_; }

    void open() {
        // Clears a value left by an earlier call, which would otherwise be reported as the reason
        // for this failure.
        errno = 0;
        out_.open(path_, std::ios::binary | (created_ ? std::ios::trunc : std::ios::app));
        if (!out_) raiseOsFailure("cannot open " + fromPath(path_));
    }

    void write(std::string_view bytes) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out_) raiseOsFailure("cannot write " + fromPath(path_));
    }

    // On the disk before the record that counts the rows is saved.
    void flush() {
        out_.flush();
        if (!out_) raiseOsFailure("cannot write " + fromPath(path_));
        syncAppended(path_);
    }

private:
    std::filesystem::path path_;
    bool created_ = false;
    std::ofstream out_;
};

// The last line gets its line end too, so the first data row starts on a line of its own.
std::string headerLines(std::initializer_list<const std::string*> lines) {
    std::string text;
    for (const std::string* line : lines) text += *line + std::string(LINE_END);
    return text;
}

struct Counters {
    long long result = 0;
    long long advert = 0;
    long long price = 0;
};

void storeCounters(const RunTerm& term, const Counters& counters) {
    // The counters already include the term's earlier batches, so they are assigned, not added. A
    // subtotal is this term's count plus the previous term's subtotal: 30 rows here after a
    // subtotal of 120 give 150. Without a previous term it equals the term's own count.
    execInfo_Ty& record = term.record();
    record.exitResultRow = counters.result;
    record.advertOutputEnt = counters.advert;
    record.priceOutputEnt = counters.price;
    record.subTotalResult = counters.result;
    record.subTotalAdvert = counters.advert;
    record.subTotalPrice = counters.price;
    const execInfo_Ty* previous = term.previous();
    if (previous == nullptr) return;
    // Subtotals run over the whole run.
    *record.subTotalResult += previous->subTotalResult.value_or(0);
    *record.subTotalAdvert += previous->subTotalAdvert.value_or(0);
    *record.subTotalPrice += previous->subTotalPrice.value_or(0);
}

// Writes rows `exitAmazonRow` to `end` - 1 of the term and moves the term's
// output counters in memory; failures are thrown.
void writeBatch(const RunTerm& term, long long end, const option_Ty& options, DistTable& auctionIds) {
    const execInfo_Ty& record = term.record();

    // All three files are waited for before any is opened, so nothing is written while another
    // file is still held.
    BatchFile searchResult(RESULTS_FOLDER, std::string(SEARCH_NAME));
    const std::string stamp = listingFileStamp(term.run.runStart());
    BatchFile newListing(RESULTS_FOLDER, newListingFileName(stamp));
    BatchFile priceRule(PRICE_FOLDER, priceRuleFileName(stamp));

    newListing.open();
    if (newListing.created()) {
        const auto headers = encodeCp932(headerLines({&AMAZON_TITLE11, &AMAZON_TITLE12, &AMAZON_TITLE13}));
        newListing.write(headers.value());
    }
    priceRule.open();
    if (priceRule.created()) priceRule.write(headerLines({&AMAZON_TITLE21, &AMAZON_TITLE22, &AMAZON_TITLE23}));
    searchResult.open();
    if (searchResult.created()) {
        const auto& headers = searchResultHeaders();
        searchResult.write(std::string(BYTE_ORDER_MARK) + csvRow({headers.begin(), headers.end()}));
    }

    // Counting goes on from the stored values, with 0 for a term that has written nothing yet.
    Counters counters{record.exitResultRow.value_or(0), record.advertOutputEnt.value_or(0),
                      record.priceOutputEnt.value_or(0)};
    for (long long row = record.exitAmazonRow.value_or(0); row < end; ++row) {
        const searchResult_Ty& item = term.items().at(static_cast<std::size_t>(row));
        releaseDroppedAuctionId(item, auctionIds);
        searchResult.write(searchResultRow(item));
        ++counters.result;
        // An item with a status appears in the search result file only. Of 10 rows with 3 such
        // items, the result counter rises by 10 and the other two by 7.
        if (item.status) continue;
        const ListingPrices prices = calculatePrices(item.yahooPrice, options);
        newListing.write(newListingRow(item, prices, options.yahooComment));
        ++counters.advert;
        priceRule.write(priceRuleRow(listingSku(item), prices));
        ++counters.price;
    }
    // The counters move only once every row has reached its file.
    newListing.flush();
    priceRule.flush();
    searchResult.flush();

    storeCounters(term, counters);
}

}  // namespace

std::string listingFileStamp(const std::optional<std::string>& runStart) {
    // Without a run start the current time is used, so a later batch can get a different name and
    // start new files.
    if (!runStart || runStart->empty()) return formatFileStamp(std::chrono::system_clock::now());
    std::string stamp;
    for (const char c : *runStart) {
        // Drops the separators, two of which cannot stand in a Windows file name: yyyy/mm/dd
        // hh:mm:ss becomes yyyymmddhhmmss.
        if (c != '/' && c != ' ' && c != ':') stamp += c;
    }
    return stamp;
}

std::string newListingFileName(const std::string& stamp) {
    return std::string(AMAZON_NEW_NAME) + "_" + stamp + std::string(TXT_EXTENSION);
}

std::string priceRuleFileName(const std::string& stamp) {
    return std::string(PRICE_NAME) + "_" + stamp + std::string(TXT_EXTENSION);
}

OutputSearchResultResult outputSearchResult(const RunTerm& term, std::size_t getRowPos, const option_Ty& options,
                                            DistTable& auctionIds) {
    // getRowPos is the zero-based index of the last finished row and `end` the count up to it:
    // position 49 gives 50, and rows up to 49 are written.
    const long long end = static_cast<long long>(getRowPos) + 1;
    try {
        // A row that does not complete a batch is no failure: nothing is written, and its item
        // waits for the batch that includes it.
        if (!closesBatch(end, term.record().allResultRow.value_or(0), options.amazonTempFileNum)) return {false};
        writeBatch(term, end, options, auctionIds);
    } catch (const std::system_error& error) {
        logCaughtFailure(92, osErrorMessage(error));
        return {true};
    } catch (...) {
        logCaughtFailure(91, UNEXPECTED_ERROR);
        return {true};
    }
    // The table takes the batch's listings and loses its dropped items before
    // the batch counts; a resume that writes the batch again finds it so.
    return {writeRunAuctionIdTable(term.items(), static_cast<std::size_t>(end), auctionIds).failed};
}

}  // namespace torineo
