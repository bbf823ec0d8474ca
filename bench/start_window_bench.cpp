// The built program started in a user's working folder until its start
// window is painted, seven times (the first from a cold cache, as far as the
// machine allows). Counters, minimum and median over the starts:
//   start_s      from starting the process to the start window painted
//   idle_rss_mb  resident memory after a second idle at the start window
// Run by hand: build/bench/bench_start_window

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sites/sample_run.h"
#include "support/program_process.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int STARTS = 7;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartWindow(benchmark::State& state) {
    for (auto _ : state) {
        test::TempWorkDir work;
        test::SampleRunSites sites;
        const fs::path folder = work.path() / "program";
        test::prepareSampleRunFolder(folder, sites);
        const fs::path report = work.path() / "probe.txt";
        std::vector<double> seconds;
        std::vector<double> megabytes;
        for (int start = 0; start < STARTS; ++start) {
            fs::remove(report);
            const auto launched = std::chrono::steady_clock::now().time_since_epoch();
            const pid_t pid = test::startProgram(
                {TORINEO_PROGRAM,
                 folder,
                 {TORINEO_START_PROBE},
                 {"QT_QPA_PLATFORM=offscreen", "TORINEO_PROBE_OUT=" + report.string(),
                  "TORINEO_PROBE_LAUNCHED_NS=" + std::to_string(std::chrono::nanoseconds(launched).count())},
                 work.path() / "program.log"});
            if (test::waitForProgram(pid, folder, 60s) != test::ProgramEnd::Finished) {
                state.SkipWithError("the program did not reach its start window");
                return;
            }
            double startSeconds = 0;
            long residentKb = 0;
            std::ifstream(report) >> startSeconds >> residentKb;
            seconds.push_back(startSeconds);
            megabytes.push_back(static_cast<double>(residentKb) / 1024.0);
        }
        state.SetIterationTime(median(seconds));
        state.counters["start_s_min"] = *std::min_element(seconds.begin(), seconds.end());
        state.counters["start_s_median"] = median(seconds);
        state.counters["idle_rss_mb_min"] = *std::min_element(megabytes.begin(), megabytes.end());
        state.counters["idle_rss_mb_median"] = median(megabytes);
    }
}
BENCHMARK(BM_StartWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torineo
