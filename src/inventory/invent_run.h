#pragma once
// One inventory tool session's listings and the runs over them: the listing
// report loaded last, the status check of every listing, and the files and
// tables the run leaves behind.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_unit.h"
#include "inventory/check_journal.h"
#include "inventory/invent_record.h"
#include "inventory/invent_report.h"
#include "inventory/invent_result_file.h"
#include "records/option_record.h"
#include "records/seller_info.h"
#include "records/tables.h"

namespace torineo {

// What a run reads and the process-wide records it updates.
struct InventRunSettings {
    const option_Ty& options;
    const ListTable& blackList1;
    const ListTable& blackList2;
    DistTable& auctionIds;
    DistTable& asins;
    std::vector<sellerInfo_Ty>& sellerCache;
};

struct [[nodiscard]] InventLoadResult {
    bool failed = false;
    bool loaded = false;  // the listings were replaced (by an empty list when no file was chosen)
};

struct [[nodiscard]] InventCheckResult {
    bool failed = false;
    bool cancelled = false;
    bool overLimit = false;  // the site refused further pages
};

struct [[nodiscard]] InventRunResult {
    bool failed = false;
    bool cancelled = false;
    bool overLimit = false;  // the check stopped at the access limit
};

// Told of every listing the check has decided: its index and the record as
// it now stands.
using ListingDecided = std::function<void(std::size_t index, const inventURL_Ty& record)>;

class InventRun {
public:
    const std::vector<inventURL_Ty>& records() const { return stcInventReport; }

    // "読込": asks for a listing report and takes its listings. A report that
    // cannot be read leaves the listings as they were.
    [[nodiscard]] InventLoadResult loadReport(std::string& inventToolFolder);

    // The status check of every listing in order from listing `first` (from
    // 0), under one progress window polled before each listing. Stops at once
    // at the access limit.
    [[nodiscard]] InventCheckResult getIndividYahooInfo(const InventRunSettings& settings, std::size_t first = 0);

    // "実行": the check, then the result file, the upload files and the ID
    // tables, which go into place together or not at all; popup kind 15 when
    // the check met the access limit. A check of the same report that stopped
    // before its end is taken up where it stopped when the user wants; its
    // upload files then carry only the listings no upload file carried yet.
    [[nodiscard]] InventRunResult getInventInfo(const InventRunSettings& settings);

    // Who hears of each decided listing besides the run (a run without a window).
    void onListingDecided(ListingDecided observer) { listingDecided_ = std::move(observer); }

private:
    // The check hands each decided listing back here.
    void listingFinished(std::size_t index, inventURL_Ty record);
    // The journal's next state, in the run's unit: the check's listings, all
    // carried by its upload files, after the access limit; none after a
    // finished check.
    void addJournalEnd(FileUnit& unit, bool overLimit, const ReportSource& source) const;
    // The upload files and the ID tables into the unit, with the journal's
    // next state, and the unit into place. The upload files carry the
    // listings from the first that no upload file of `start` carried.
    [[nodiscard]] InventFileResult writeUploads(const InventRunSettings& settings, FileUnit& unit, bool overLimit,
                                                const std::optional<KeptCheck>& start);

    std::vector<inventURL_Ty> stcInventReport;
    std::optional<ReportSource> source_;   // of the listings loaded
    std::optional<CheckJournal> journal_;  // while a check runs
    std::size_t decided_ = 0;              // first listings of the running check decided
    ListingDecided listingDecided_;
};

}  // namespace torineo
