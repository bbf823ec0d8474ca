// The inventory status check of 1,000 listings against the simulated auction
// site on 127.0.0.1: CPU time per listing (items/s is listings per second)
// and requests per listing (one item page each, plus one seller page per
// seller not yet in the seller cache).

#include <benchmark/benchmark.h>

#include <string>

#include "core/site_addresses.h"
#include "inventory/invent_run.h"
#include "settings/session.h"
#include "sites/auction_site.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

constexpr int LISTINGS = 1000;
constexpr int SELLERS = 50;

void BM_StatusCheck(benchmark::State& state) {
    test::TempWorkDir work;
    Session session;
    test::ScopedScriptedUi scripted;
    test::AuctionSite site;
    std::string report = "出品者SKU\tASIN\t価格\t数量\r\n";
    for (int seller = 0; seller < SELLERS; ++seller) site.addSeller({.id = "seller" + std::to_string(seller)});
    for (int listing = 0; listing < LISTINGS; ++listing) {
        const std::string id = "x" + std::to_string(100000 + listing);
        // Sellers are dealt out in turn, so listings 0, 50, 100 and so on share seller0 and each
        // of the 50 sellers has 20 listings.
        site.addItem({.auctionId = id, .sellerId = "seller" + std::to_string(listing % SELLERS)});
        // The SKU carries the auction id after its prefix, which ties the report line to the item
        // just added to the site. Even listings have quantity 0 and odd ones 1, so both stock
        // states are checked in equal number.
        report += "ANY_" + id + "\tB" + std::to_string(listing) + "\t1000\t" + (listing % 2 == 0 ? "0" : "1") + "\r\n";
    }
    site.pointSiteAddressesHere();
    test::writeFileBytes("report.txt", report);
    session.stcOption.priceTable = {{1LL, 99999LL, 1.2, 30LL}};
    session.stcOption.daysToShip = {2, 4, 8};
    const InventRunSettings settings{session.stcOption,         session.stcBlackList1, session.stcBlackList2,
                                     session.stcAuctionIdTable, session.stcAsinTable,  session.stcSellerInfo};

    std::size_t requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InventRun run;
        std::string folder = "./";
        scripted.ui.chosenFiles = {work.path().string() + "/report.txt"};
        if (!run.loadReport(folder).loaded) state.SkipWithError("the report did not load");
        // Without this, sellers cached by one iteration would spare the next one their pages.
        // Starting empty, an iteration that asks for 1,000 item pages and 50 seller pages comes to
        // 1050 / 1000 = 1.05 requests per listing.
        session.stcSellerInfo.clear();
        // The site's request list runs on across iterations, so only the growth during the timed
        // check is added up.
        const std::size_t before = site.requests().size();
        state.ResumeTiming();

        if (run.getIndividYahooInfo(settings).failed) state.SkipWithError("the check failed");

        state.PauseTiming();
        requests += site.requests().size() - before;
        state.ResumeTiming();
    }
    // The addresses still point at the local site, which is destroyed when this function returns.
    setSiteAddresses(SiteAddresses{});
    state.SetItemsProcessed(state.iterations() * LISTINGS);
    state.counters["requests_per_listing"] =
        static_cast<double>(requests) / static_cast<double>(state.iterations() * LISTINGS);
}
BENCHMARK(BM_StatusCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
