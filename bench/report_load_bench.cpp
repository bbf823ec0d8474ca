// Loading a listing report of 10^6 listings (about 37 MB, UTF-8, CR LF) as
// "読込" does: CPU time per load, and the process's peak resident memory
// (the report file is written in pieces, so the peak is the load's own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "inventory/invent_run.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

constexpr int LISTINGS = 1'000'000;

void writeReport(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "出品者SKU\tASIN\t価格\t数量\r\n";
    for (int listing = 0; listing < LISTINGS; ++listing) {
        out << "ANY_x" << (1000000000 + listing) << "\tB0" << (10000000 + listing) << "\t" << (500 + listing % 9000)
            << "\t" << listing % 3 << "\r\n";
    }
}

void BM_ReportLoad(benchmark::State& state) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    const std::string path = work.path().string() + "/report.txt";
    writeReport(path);

    for (auto _ : state) {
        InventRun run;
        std::string folder = "./";
        scripted.ui.chosenFiles = {path};
        const InventLoadResult loaded = run.loadReport(folder);
        if (!loaded.loaded || run.records().size() != LISTINGS) state.SkipWithError("the report did not load");
        state.PauseTiming();
        // The listings go with the run, outside the time measured.
        run = InventRun();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * LISTINGS);
}

BENCHMARK(BM_ReportLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace torineo
