// Loading a listing report of 10^6 listings (about 37 MB, UTF-8, CR LF) as
// "読込" does: CPU time per load, and the process's peak resident memory
// and how far it rose above what it was before (the report file is written
// in pieces, so the peak is the load's own); the same for 10^5 listings.
// And "読込" of a report of 10^5 listings as the user sees it, the listings
// shown and drawn in the inventory window (offscreen): CPU time, and how far
// the resident memory rose above what it was before.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <fstream>
#include <memory>
#include <string>

#include "gui/invent_tool_dialog.h"
#include "inventory/invent_tool.h"
#include "support/offscreen_app.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

constexpr int LISTINGS = 1'000'000;
constexpr int SHOWN_LISTINGS = 100'000;

void writeReport(const std::string& path, int listings) {
    std::ofstream out(path, std::ios::binary);
    out << "出品者SKU\tASIN\t価格\t数量\r\n";
    for (int listing = 0; listing < listings; ++listing) {
        out << "ANY_x" << (1000000000 + listing) << "\tB0" << (10000000 + listing) << "\t" << (500 + listing % 9000)
            << "\t" << listing % 3 << "\r\n";
    }
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// From here on the peak ("VmHWM") counts from the resident memory of now.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ReportLoad(benchmark::State& state) {
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    const std::string path = work.path().string() + "/report.txt";
    const int listings = static_cast<int>(state.range(0));
    writeReport(path, listings);
    resetPeakMemory();
    const double before = statusMb("VmRSS");

    for (auto _ : state) {
        InventRun run;
        std::string folder = "./";
        scripted.ui.chosenFiles = {path};
        const InventLoadResult loaded = run.loadReport(folder);
        if (!loaded.loaded || run.records().size() != static_cast<std::size_t>(listings)) {
            state.SkipWithError("the report did not load");
        }
        state.PauseTiming();
        // The listings go with the run, outside the time measured.
        run = InventRun();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
    state.counters["rss_rise_mb"] = statusMb("VmHWM") - before;
    state.SetItemsProcessed(state.iterations() * listings);
}

// A fixed count of loads in one call, so that each call's memory is measured
// from where the process stood before it.
BENCHMARK(BM_ReportLoad)
    ->Arg(LISTINGS)
    ->Arg(SHOWN_LISTINGS)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ReportLoadShown(benchmark::State& state) {
    bench::offscreenApplication();
    test::TempWorkDir work;
    test::ScopedScriptedUi scripted;
    const std::string path = work.path().string() + "/report.txt";
    writeReport(path, SHOWN_LISTINGS);
    double rise = 0.0;

    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<InventRun>();
        auto window = std::make_unique<QtInventToolWindow>(std::vector<InventListingRow>{});
        resetPeakMemory();
        const double before = statusMb("VmRSS");
        state.ResumeTiming();

        std::string folder = "./";
        scripted.ui.chosenFiles = {path};
        if (!run->loadReport(folder).loaded) state.SkipWithError("the report did not load");
        window->showListings(inventListingRows(run->records()));
        // The table drawn as the user sees it.
        QCoreApplication::processEvents();

        state.PauseTiming();
        rise = std::max(rise, statusMb("VmHWM") - before);
        window.reset();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["rss_rise_mb"] = rise;
    state.SetItemsProcessed(state.iterations() * SHOWN_LISTINGS);
}

BENCHMARK(BM_ReportLoadShown)->Iterations(3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace torineo
