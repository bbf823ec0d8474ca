#pragma once
// The journal of a status check: the report it works on and every listing it
// has decided, one checksummed line each, appended as the check goes, so that
// a check stopped by the access limit, a cancel, a failure or a kill can be
// taken up where it stopped. Appending keeps the cost of a listing the same
// however many were decided before it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "inventory/invent_record.h"
#include "inventory/invent_report.h"

namespace torineo {

// What a check that did not finish left.
struct KeptCheck {
    ReportSource source;
    std::size_t total = 0;              // listings of the report
    std::vector<inventURL_Ty> decided;  // the first listings of the report, as decided
    std::size_t delivered = 0;          // how many of them upload files written already carry
};

// "./resultsFolder/在庫管理継続.jnl".
std::filesystem::path checkJournalPath();

// The journal's lines up to the first one cut short, spoilt or out of
// order; nothing when there is no journal, an empty one, or one whose first
// line is not whole. Throws when the journal cannot be read.
std::optional<KeptCheck> readCheckJournal();

// Forgets what was kept: the journal goes, if it can.
void forgetKeptCheck();

// The bytes of a journal that holds `kept`.
std::string checkJournalBytes(const KeptCheck& kept);

class CheckJournal {
public:
    // Replaces the journal, safely, with one holding `kept`, appended to from
    // then on. Throws on failure; the journal then stays as it was.
    explicit CheckJournal(const KeptCheck& kept);

    // Puts listing `index` (from 0), as decided, on the disk. Gives false when
    // it could not; the journal then keeps what it held and takes no more.
    bool append(std::size_t index, const inventURL_Ty& record);

private:
    std::filesystem::path path_;
    bool broken_ = false;
};

}  // namespace torineo
