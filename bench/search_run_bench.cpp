// A whole search run of the demo sites (two terms, six items, 20 marketplace
// results per search) with every site behind a proxy on 127.0.0.1 that delays
// each direction by the argument in milliseconds. Counters:
//   run_s      the run, from 抽出 to the finished popup
//   floor_s    what no program could beat: 2 s after each marketplace search,
//              one browser start per term (measured here), one round trip per
//              required request (auction pages one by one; per searched item
//              the home page, the result page, the item image and one round
//              for the result images, which may load together)
//   ratio      run_s / floor_s
//   *_req, *_conn  requests and connections each host received
//   cpu_ms_item, cpu_ms_image  CPU time of the program's thread per collected
//              item and per compared result image
//   peak_rss_mb  peak resident memory of the process (the simulated sites included)
// Run by hand: build/bench/bench_search_run

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "core/site_addresses.h"
#include "core/state.h"
#include "marketplace/browser_session.h"
#include "searchrun/search_tool.h"
#include "settings/def_file.h"
#include "sites/png_image.h"
#include "sites/sample_run.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int RESULTS_PER_SEARCH = 20;
constexpr double MARKETPLACE_PAUSE_S = 2.0;

// A TCP relay to one port that holds every chunk for `delay` before passing it on.
class DelayProxy {
public:
    DelayProxy(int targetPort, milliseconds delay) : target_(targetPort), delay_(delay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 64);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~DelayProxy() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        {
            const std::lock_guard lock(mutex_);
            for (int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
        }
        for (std::thread& pump : pumps_) pump.join();
        for (int socket : sockets_) ::close(socket);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }
    int requests() const { return requests_; }

private:
    void acceptLoop() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(target_));
            ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            ++connections_;
            const std::lock_guard lock(mutex_);
            sockets_.push_back(client);
            sockets_.push_back(server);
            pumps_.emplace_back([this, client, server] { pump(client, server, true); });
            pumps_.emplace_back([this, client, server] { pump(server, client, false); });
        }
    }
    void pump(int from, int to, bool requests) {
        std::vector<char> buffer(256 * 1024);
        while (true) {
            const ssize_t got = ::read(from, buffer.data(), buffer.size());
            if (got <= 0) break;
            const auto due = Clock::now() + delay_;
            if (requests) {
                const std::string_view start(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(got), 8));
                for (const char* method : {"GET ", "POST ", "DELETE "}) {
                    if (start.starts_with(method)) ++requests_;
                }
            }
            std::this_thread::sleep_until(due);
            for (ssize_t sent = 0; sent < got;) {
                const ssize_t wrote = ::write(to, buffer.data() + sent, static_cast<std::size_t>(got - sent));
                if (wrote <= 0) return;
                sent += wrote;
            }
        }
        ::shutdown(to, SHUT_WR);
    }

    int target_;
    milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> pumps_;
    std::thread acceptor_;
};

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

double sessionStartSeconds() {
    const auto started = Clock::now();
    ChromeDriverResult session = getChromeDriver(true);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (session.driver) session.driver->quit();
    return seconds;
}

void BM_SearchRun(benchmark::State& state) {
    const milliseconds delay(state.range(0));
    for (auto _ : state) {
        test::TempWorkDir work;
        test::ScopedScriptedUi scripted;
        test::SampleRunSites sites;
        const std::vector<std::string> images = fillMarketplace(sites.marketplace);
        test::prepareSampleRunFolder(fs::current_path(), sites);
        DelayProxy auction(portOf(sites.auction.siteUrl()), delay);
        DelayProxy item(portOf(sites.auction.itemHostUrl()), delay);
        DelayProxy marketplace(portOf(sites.marketplace.address()), delay);
        sites.auction.linkThrough(auction.url(), item.url());
        sites.marketplace.linkThrough(marketplace.url());
        test::writeFileBytes("defFolder/sites.ini", "auction = " + auction.url() + "\nauction_item = " + item.url() +
                                                        "\nmarketplace = " + marketplace.url() + "\n");
        loadSiteAddresses();
        if (readDefFile().failed) state.SkipWithError("the settings did not load");
        stcOption.comdef.yahooEndPageNum = 1;
        stcOption.networkErrRetryCount = 1;
        stcOption.networkErrRetryTime = 0;
        const double sessionStart = sessionStartSeconds();
        for (const std::string& term : test::SAMPLE_RUN_TERMS) {
            scripted.ui.mainWindowSteps.push_back(
                {[term](test::ScriptedMainWindowScreen& screen) { screen.editText = term; }, SearchMainCommand::Add});
        }
        scripted.ui.mainWindowSteps.push_back({{}, SearchMainCommand::Extract});

        const int auctionBefore = auction.requests() + item.requests();
        const double cpuBefore = threadCpuSeconds();
        const auto started = Clock::now();
        const SearchToolResult result = searchToolMain();
        const double runSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        const double cpuSeconds = threadCpuSeconds() - cpuBefore;
        if (result.failed) state.SkipWithError("the run failed");

        int compared = 0;
        for (const std::string& path : images) compared += sites.marketplace.imageDownloads(path);
        const auto searches = static_cast<double>(sites.marketplace.searchedKeywords().size());
        const double roundTrip = 2.0 * std::chrono::duration<double>(delay).count();
        const double requiredTrips = (auction.requests() + item.requests() - auctionBefore) + 4.0 * searches;
        const double floor = MARKETPLACE_PAUSE_S * searches +
                             sessionStart * static_cast<double>(test::SAMPLE_RUN_TERMS.size()) +
                             roundTrip * requiredTrips;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);

        state.SetIterationTime(runSeconds);
        state.counters["run_s"] = runSeconds;
        state.counters["floor_s"] = floor;
        state.counters["ratio"] = runSeconds / floor;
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
