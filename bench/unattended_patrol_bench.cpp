// An unattended inventory patrol of 10,000 listings: the built program run as
// "torineo --inventory REPORT --folder DIR" against the simulated auction site
// on 127.0.0.1, start-up and the files included. CPU time of the program per
// listing (user and system, from the kernel's account of the finished child),
// requests per listing, and the wall time of the whole patrol.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int LISTINGS = 10000;
constexpr int SELLERS = 50;

double childCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_UnattendedPatrol(benchmark::State& state) {
    test::TempWorkDir work;
    test::SampleRunSites sites;
    std::string report = "出品者SKU\tASIN\t価格\t数量\r\n";
    for (int seller = 0; seller < SELLERS; ++seller) sites.auction.addSeller({.id = "patrol" + std::to_string(seller)});
    for (int listing = 0; listing < LISTINGS; ++listing) {
        const std::string id = "x" + std::to_string(100000 + listing);
        sites.auction.addItem({.auctionId = id, .sellerId = "patrol" + std::to_string(listing % SELLERS)});
        report += "ANY_" + id + "\tB" + std::to_string(listing) + "\t1000\t" + (listing % 2 == 0 ? "0" : "1") + "\r\n";
    }
    const fs::path start = work.path() / "start";
    fs::create_directory(start);
    test::writeFileBytes(start / "report.txt", report);

    for (auto _ : state) {
        const fs::path folder = work.path() / ("patrol" + std::to_string(state.iterations()));
        test::prepareSampleRunFolder(folder, sites);
        const std::size_t requestsBefore = sites.auction.requests().size();
        const double cpuBefore = childCpuSeconds();
        const auto began = std::chrono::steady_clock::now();
        const pid_t pid = test::startProgram({TORINEO_PROGRAM,
                                              start,
                                              {},
                                              {},
                                              work.path() / "patrol.log",
                                              {"--inventory", "report.txt", "--folder", folder.string()}});
        if (test::waitForExitStatus(pid, start, 3600s) != 0) {
            state.SkipWithError("the patrol did not finish");
            return;
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(wall.count());
        state.counters["cpu_ms_per_listing"] = (childCpuSeconds() - cpuBefore) * 1000.0 / LISTINGS;
        state.counters["requests_per_listing"] =
            static_cast<double>(sites.auction.requests().size() - requestsBefore) / LISTINGS;
    }
    state.SetItemsProcessed(state.iterations() * LISTINGS);
}
BENCHMARK(BM_UnattendedPatrol)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace torineo
