// Writing the stock update and price-rule files of an inventory run of
// 10,000 listings (every third one deleted, the rest restocked) under the
// program's own progress window, offscreen: CPU time per write, and the share
// of that CPU time spent in the window's cancel polls (the same write with
// the polls answered at once takes the rest).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "gui/progress_window.h"
#include "inventory/invent_files_unit.h"
#include "inventory/stock_update_files.h"
#include "support/offscreen_app.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

constexpr int LISTINGS = 10'000;

// The Qt progress window; with `skipPolls` its cancel polls answer at once
// without asking it, so that two writes tell what the polls cost.
class PollSwitchWindow final : public ProgressWindow {
public:
    PollSwitchWindow(std::unique_ptr<ProgressWindow> window, const bool& skipPolls)
        : window_(std::move(window)), skipPolls_(skipPolls) {}
    bool takeCancelRequest() override { return !skipPolls_ && window_->takeCancelRequest(); }
    bool cancelPending() override { return !skipPolls_ && window_->cancelPending(); }
    void setProgress(const std::string& counter, int value) override { window_->setProgress(counter, value); }
    void close() override { window_->close(); }

private:
    std::unique_ptr<ProgressWindow> window_;
    const bool& skipPolls_;
};

class QtProgressUi final : public test::ScriptedUi {
public:
    std::unique_ptr<ProgressWindow> openProgressWindow(const std::string& outputTitle, const std::string& windowTitle,
                                                       int pageSize) override {
        return std::make_unique<PollSwitchWindow>(
            std::make_unique<QtProgressWindow>(outputTitle, windowTitle, pageSize), skipPolls);
    }
    bool skipPolls = false;
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<inventURL_Ty> checkedListings() {
    std::vector<inventURL_Ty> records(LISTINGS);
    for (int n = 0; n < LISTINGS; ++n) {
        inventURL_Ty& record = records[static_cast<std::size_t>(n)];
        record.sku = "ANY_x" + std::to_string(1000000000 + n);
        record.asin = "B0" + std::to_string(10000000 + n);
        record.price = 1000LL + n;
        if (n % 3 == 0) {
            record.status = 11;
            record.result = "Delete";
        } else {
            record.status = 10;
            record.entry = 1LL;
            record.daysToShip = 4;
            record.auctionPrice = 800LL + n;
            record.result = "Update";
        }
    }
    return records;
}

// The CPU seconds of one write of the files.
double writeFiles(const std::vector<inventURL_Ty>& records, const InventPriceTables& prices, benchmark::State& state) {
    DistTable auctionIds;
    DistTable asins;
    FileUnit unit(inventFilesList());
    const double start = processCpuSeconds();
    const InventFileResult written =
        createInventResultFile(records, prices, auctionIds, asins, std::chrono::system_clock::now(), unit);
    if (written.failed || written.cancelled) state.SkipWithError("the files were not written");
    return processCpuSeconds() - start;
}

void BM_StockUpdateFile(benchmark::State& state) {
    bench::offscreenApplication();
    test::TempWorkDir work;
    work.makeSettingsFolder();
    QtProgressUi qtUi;
    setUi(&qtUi);
    const std::vector<PriceRow> priceTable{{1LL, 99999LL, 1.2, 30LL}};
    const std::vector<StopperRow> defStopper{{0LL, 99999LL, 100LL}};
    const std::vector<inventURL_Ty> records = checkedListings();
    double polled = 0.0;
    double unpolled = 0.0;

    for (auto _ : state) {
        qtUi.skipPolls = false;
        polled += writeFiles(records, {priceTable, defStopper}, state);
        state.PauseTiming();
        qtUi.skipPolls = true;
        unpolled += writeFiles(records, {priceTable, defStopper}, state);
        state.ResumeTiming();
    }
    setUi(nullptr);
    state.counters["poll_share"] = (polled - unpolled) / polled;
    state.SetItemsProcessed(state.iterations() * LISTINGS);
}

BENCHMARK(BM_StockUpdateFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace torineo
