#pragma once
// The stock update file (marketplace inventory upload: deletes and restocks)
// and the price-rule file of an inventory run, and the ID tables rebuilt
// from the listings that stay on the marketplace.

#include <chrono>
#include <string>
#include <vector>

#include "inventory/invent_result_file.h"
#include "records/option_record.h"
#include "records/tables.h"

namespace torineo {

// The tables the prices come from.
struct InventPriceTables {
    const std::vector<PriceRow>& priceTable;
    const std::vector<StopperRow>& defStopper;
};

// "Amazon更新_<stamp>.txt" in the results folder and "価格改定_<stamp>.txt" in
// the price folder, stamped with `when`, with the records from `uploadFrom`
// (from 0) on. Both are put together in memory,
// polling the progress window before every record and every field, and then
// written into the run's `unit`. A file another program holds open is a
// cancel (popup kind 7). When any listing was loaded, the auction-ID and ASIN
// tables rebuilt from the listings not deleted, in list order, join the unit
// too. The unit then goes into place, and the rebuilt tables replace those in
// memory; after a cancel or a failure nothing of the unit is in place and the
// previous tables stay.
[[nodiscard]] InventFileResult createInventResultFile(const std::vector<inventURL_Ty>& records,
                                                      const InventPriceTables& prices, DistTable& auctionIds,
                                                      DistTable& asins, std::chrono::system_clock::time_point when,
                                                      FileUnit& unit, std::size_t uploadFrom = 0);

std::string stockUpdateFileName(const std::string& stamp);

}  // namespace torineo
