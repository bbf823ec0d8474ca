// Writing the stock update and price-rule files of an inventory run of
// 10,000 listings (every third one deleted, the rest restocked) under the
// program's own progress window, offscreen: CPU time per write, and the share
// of the write's time spent in the window's cancel polls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/popups.h"
#include "gui/progress_window.h"
#include "inventory/invent_files_unit.h"
#include "inventory/stock_update_files.h"
#include "support/offscreen_app.h"
#include "support/scripted_ui.h"
#include "support/work_dir.h"

namespace torineo {
namespace {

constexpr int LISTINGS = 10'000;
using Clock = std::chrono::steady_clock;

// The Qt progress window, with the time its polls take added up.
class TimedProgressWindow final : public ProgressWindow {
public:
    TimedProgressWindow(std::unique_ptr<ProgressWindow> window, Clock::duration& polling)
        : window_(std::move(window)), polling_(polling) {}
    bool takeCancelRequest() override {
        return timed([this] { return window_->takeCancelRequest(); });
    }
    bool cancelPending() override {
        return timed([this] { return window_->cancelPending(); });
    }
    void setProgress(const std::string& counter, int value) override { window_->setProgress(counter, value); }
    void close() override { window_->close(); }

private:
    template <typename Poll>
    bool timed(Poll poll) {
        const Clock::time_point start = Clock::now();
        const bool answer = poll();
        polling_ += Clock::now() - start;
        return answer;
    }

    std::unique_ptr<ProgressWindow> window_;
    Clock::duration& polling_;
};

class QtProgressUi final : public test::ScriptedUi {
public:
    std::unique_ptr<ProgressWindow> openProgressWindow(const std::string& outputTitle, const std::string& windowTitle,
                                                       int pageSize) override {
        return std::make_unique<TimedProgressWindow>(
            std::make_unique<QtProgressWindow>(outputTitle, windowTitle, pageSize), polling);
    }
    Clock::duration polling{};
};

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

void BM_StockUpdateFile(benchmark::State& state) {
    bench::offscreenApplication();
    test::TempWorkDir work;
    work.makeSettingsFolder();
    QtProgressUi qtUi;
    setUi(&qtUi);
    const std::vector<PriceRow> priceTable{{1LL, 99999LL, 1.2, 30LL}};
    const std::vector<StopperRow> defStopper{{0LL, 99999LL, 100LL}};
    const std::vector<inventURL_Ty> records = checkedListings();
    Clock::duration writing{};

    for (auto _ : state) {
        DistTable auctionIds;
        DistTable asins;
        FileUnit unit(inventFilesList());
        const Clock::time_point start = Clock::now();
        const InventFileResult written = createInventResultFile(records, {priceTable, defStopper}, auctionIds, asins,
                                                                std::chrono::system_clock::now(), unit);
        writing += Clock::now() - start;
        if (written.failed || written.cancelled) state.SkipWithError("the files were not written");
    }
    setUi(nullptr);
    state.counters["poll_share"] = std::chrono::duration<double>(qtUi.polling) / writing;
    state.SetItemsProcessed(state.iterations() * LISTINGS);
}

BENCHMARK(BM_StockUpdateFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace torineo
