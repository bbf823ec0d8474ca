// A whole search run of the demo sites (two terms, six items, 20 marketplace
// results per search) with every site behind a proxy on 127.0.0.1 that acts
// as a link with the argument's delay in milliseconds each way (a new
// connection costs a round trip); the sites keep connections open as real
// ones do. Counters:
//   run_s      the run, from 抽出 to the finished popup
//   floor_s    what a program doing one thing at a time could not beat: 2 s
//              after each marketplace search, one browser start per term
//              (the median of three measured here), one round trip per
//              required request (auction pages one by one; per searched item
//              the home page, the result page and every result image rated). The item pictures come
//              from the auction site directly and count in neither.
//   ratio      run_s / floor_s
//   floor_together_s, ratio_together  the same with each page's rated images
//              as rounds of six at once, the most a browser opens to one host
//   *_req, *_conn  requests and connections each host received
//   cpu_ms_item, cpu_ms_image  CPU time of the program's thread per collected
//              item and per downloaded result image
//   peak_rss_mb  peak resident memory of the process (the simulated sites included)
// Run by hand: build/bench/bench_search_run

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "browser/browser_session.h"
#include "core/site_addresses.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"
#include "settings/session.h"
#include "sites/png_image.h"
#include "sites/sample_run.h"
#include "support/delay_proxy.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int RESULTS_PER_SEARCH = 20;
constexpr int IMAGES_AT_ONCE = 6;
constexpr double MARKETPLACE_PAUSE_S = 2.0;
constexpr int SESSION_STARTS_MEASURED = 3;

int portOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Twenty results for every title the run searches; only y1's first result is its own picture.
std::vector<std::string> fillMarketplace(test::MarketplaceSite& marketplace) {
    std::vector<std::string> images;
    for (int n = 0; n < RESULTS_PER_SEARCH; ++n) {
        const std::string path = "/images/I/bench" + std::to_string(n) + ".jpg";
        marketplace.setImage(path, test::makeJpeg(300, 300, test::drawn(test::productScene(100 + n), 300, 300)),
                             "image/jpeg");
        images.push_back(path);
    }
    for (const char* title : {"ノートパソコン 一", "ノートパソコン 二", "ノートパソコン 三", "デジタルカメラ"}) {
        std::vector<test::MarketplaceResult> results;
        if (std::string(title) == "ノートパソコン 一") {
            results.push_back({.title = "同じ", .link = "/dp/B0SAME0001", .imagePath = "/images/I/copy.png"});
        }
        for (int n = static_cast<int>(results.size()); n < RESULTS_PER_SEARCH; ++n) {
            results.push_back({.title = "別物" + std::to_string(n),
                               .link = "/dp/B0BENCH" + std::to_string(100 + n),
                               .imagePath = images[static_cast<std::size_t>(n)]});
        }
        marketplace.setResults(title, {results});
    }
    images.push_back("/images/I/copy.png");
    return images;
}

// The median of a few browser starts: one start alone swings by half a second.
double sessionStartSeconds() {
    std::vector<double> starts;
    for (int i = 0; i < SESSION_STARTS_MEASURED; ++i) {
        const auto started = Clock::now();
        ChromeDriverResult session = getChromeDriver(true);
        starts.push_back(std::chrono::duration<double>(Clock::now() - started).count());
        if (session.driver) session.driver->quit();
    }
    std::sort(starts.begin(), starts.end());
    return starts[starts.size() / 2];
}

void BM_SearchRun(benchmark::State& state) {
    const milliseconds delay(state.range(0));
    for (auto _ : state) {
        test::TempWorkDir work;
        Session session;
        test::ScopedScriptedUi scripted;
        test::SampleRunSites sites(test::Connections::KeptOpen);
        const std::vector<std::string> images = fillMarketplace(sites.marketplace);
        test::prepareSampleRunFolder(fs::current_path(), sites);
        bench::DelayProxy auction(portOf(sites.auction.siteUrl()), delay);
        bench::DelayProxy item(portOf(sites.auction.itemHostUrl()), delay);
        bench::DelayProxy marketplace(portOf(sites.marketplace.address()), delay);
        sites.auction.linkThrough(auction.url(), item.url());
        sites.marketplace.linkThrough(marketplace.url());
        test::writeFileBytes("defFolder/sites.ini", "auction = " + auction.url() + "\nauction_item = " + item.url() +
                                                        "\nmarketplace = " + marketplace.url() + "\n");
        loadSiteAddresses();
        if (readDefFile(session).failed) state.SkipWithError("the settings did not load");
        session.stcOption.comdef.yahooEndPageNum = 1;
        session.stcOption.networkErrRetryCount = 1;
        session.stcOption.networkErrRetryTime = 0;
        const double sessionStart = sessionStartSeconds();
        for (const std::string& term : test::SAMPLE_RUN_TERMS) {
            scripted.ui.mainWindowSteps.push_back(
                {[term](test::ScriptedMainWindowScreen& screen) { screen.editText = term; }, SearchMainCommand::Add});
        }
        scripted.ui.mainWindowSteps.push_back({{}, SearchMainCommand::Extract});

        const int auctionBefore = auction.requests() + item.requests();
        const double cpuBefore = threadCpuSeconds();
        const auto started = Clock::now();
        const SearchToolResult result = searchToolMain(session);
        const double runSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double cpuSeconds = threadCpuSeconds() - cpuBefore;
        if (result.failed) state.SkipWithError("the run failed");

        int compared = 0;
        for (const std::string& path : images) compared += sites.marketplace.imageDownloads(path);
        const int searches = static_cast<int>(sites.marketplace.searchedKeywords().size());
        // The first title's first result is its own picture and ends its rating.
        const int ratedImages = 1 + RESULTS_PER_SEARCH * (searches - 1);
        const int imageRounds = 1 + (RESULTS_PER_SEARCH + IMAGES_AT_ONCE - 1) / IMAGES_AT_ONCE * (searches - 1);
        const double roundTrip = 2.0 * std::chrono::duration<double>(delay).count();
        const double pagesAndPauses = MARKETPLACE_PAUSE_S * searches +
                                      sessionStart * static_cast<double>(test::SAMPLE_RUN_TERMS.size()) +
                                      roundTrip * (auction.requests() + item.requests() - auctionBefore + 2 * searches);
        const double floor = pagesAndPauses + roundTrip * ratedImages;
        const double floorTogether = pagesAndPauses + roundTrip * imageRounds;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);

        state.SetIterationTime(runSeconds);
        state.counters["run_s"] = runSeconds;
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = runSeconds / floor;
        state.counters["floor_together_s"] = floorTogether;
        state.counters["ratio_together"] = runSeconds / floorTogether;
        state.counters["auction_req"] = auction.requests();
        state.counters["auction_conn"] = auction.connections();
        state.counters["item_req"] = item.requests();
        state.counters["item_conn"] = item.connections();
        state.counters["market_req"] = marketplace.requests();
        state.counters["market_conn"] = marketplace.connections();
        state.counters["cpu_ms_item"] = 1000.0 * cpuSeconds / 6.0;
        state.counters["cpu_ms_image"] = compared > 0 ? 1000.0 * cpuSeconds / compared : 0.0;
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        setSiteAddresses(SiteAddresses{});
    }
}
BENCHMARK(BM_SearchRun)->Arg(0)->Arg(30)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace torineo
